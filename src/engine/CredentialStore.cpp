/*
 * Provides two stores without real protected storage: one that fails each call with the same
 * message, and an in-memory one that does so only while switched off.
 */
#include "engine/CredentialStore.h"

namespace engine {

namespace {

bool unavailable(std::string* error) {
    if (error) *error = "no protected credential storage";
    return false;
}

class UnavailableStore : public CredentialStore {
public:
    bool available() override { return false; }
    std::optional<Credential> load(std::string* error) override {
        unavailable(error);
        return std::nullopt;
    }
    bool save(const Credential&, std::string* error) override { return unavailable(error); }
    bool clear(std::string* error) override { return unavailable(error); }
};

}  // namespace

std::unique_ptr<CredentialStore> makeUnavailableStore() { return std::make_unique<UnavailableStore>(); }

std::optional<Credential> FakeCredentialStore::load(std::string* error) {
    // The record is hidden, not erased, while the store is switched off, so it is back once
    // switched on.
    if (!available_) {
        unavailable(error);
        return std::nullopt;
    }
    // Having no record leaves the error text untouched, which sets it apart from an unreachable
    // store.
    return stored_;
}

bool FakeCredentialStore::save(const Credential& credential, std::string* error) {
    if (!available_) return unavailable(error);
    // Counts an accepted empty record too, but no refused save.
    ++saves_;
    if (credential.empty()) {
        stored_.reset();
    } else {
        stored_ = credential;
    }
    return true;
}

bool FakeCredentialStore::clear(std::string* error) {
    if (!available_) return unavailable(error);
    stored_.reset();
    return true;
}

}  // namespace engine
