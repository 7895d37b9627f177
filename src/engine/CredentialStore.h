#pragma once
#include <memory>
#include <optional>
#include <string>
#include <string_view>

namespace engine {

// One remembered sign-in: the account name and a secret that must never lie in a plain file.
struct Credential {
    std::string account;
    std::string secret;

    bool empty() const { return account.empty() && secret.empty(); }
    bool operator==(const Credential&) const = default;
};

// The platform's protected credential storage, holding at most one record for the application.
// Calls are synchronous; none throws.
class CredentialStore {
public:
    virtual ~CredentialStore() = default;

    // Whether a protected store can be reached at all. When it cannot, every call fails and the
    // caller keeps nothing.
    virtual bool available() = 0;
    // The stored record, or nothing when none is stored or the store cannot be reached.
    virtual std::optional<Credential> load(std::string* error = nullptr) = 0;
    // Replaces the stored record; an empty record clears it.
    virtual bool save(const Credential& credential, std::string* error = nullptr) = 0;
    virtual bool clear(std::string* error = nullptr) = 0;
};

// The desktop session's Secret Service (GNOME Keyring, KWallet and the like). The record is kept
// under the given application name; with no session bus or no service it is not available.
std::unique_ptr<CredentialStore> makeSecretServiceStore(std::string_view application);

// A store with no protected storage behind it: not available, keeps nothing.
std::unique_ptr<CredentialStore> makeUnavailableStore();

// An in-memory store for tests. `available` can be switched off to play a machine without one.
class FakeCredentialStore : public CredentialStore {
public:
    bool available() override { return available_; }
    std::optional<Credential> load(std::string* error = nullptr) override;
    bool save(const Credential& credential, std::string* error = nullptr) override;
    bool clear(std::string* error = nullptr) override;

    void setAvailable(bool on) { available_ = on; }
    const std::optional<Credential>& stored() const { return stored_; }
    int saves() const { return saves_; }

private:
    bool available_ = true;
    std::optional<Credential> stored_;
    int saves_ = 0;
};

}  // namespace engine
