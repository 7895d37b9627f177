// The remembered sign-in in the desktop session's Secret Service, through libsecret.

#include <libsecret/secret.h>

#include <cstdlib>
#include <filesystem>

#include "engine/CredentialStore.h"
#include "engine/Json.h"

namespace engine {

namespace {

// Callers may pass a null error when they do not want the text.
void setError(std::string* error, std::string text) {
    if (error) *error = std::move(text);
}

// Takes ownership of err: the message is copied out before the GError is freed, so callers must
// not touch err afterwards. A null err or message gives "unknown error".
std::string takeError(GError* err) {
    std::string text = err && err->message ? err->message : "unknown error";
    if (err) g_error_free(err);
    return text;
}

// Without a session bus GLib would try to launch one through X11; a machine without a desktop
// session simply has no protected storage.
bool sessionBusConfigured() {
    const char* address = std::getenv("DBUS_SESSION_BUS_ADDRESS");
    if (address && *address) return true;
    // Without the address variable, the bus socket in the runtime directory counts, e.g.
    // /run/user/1000 gives /run/user/1000/bus. The error_code overload makes a failed check read
    // as false instead of throwing.
    const char* runtime = std::getenv("XDG_RUNTIME_DIR");
    if (!runtime || !*runtime) return false;
    std::error_code ec;
    return std::filesystem::exists(std::filesystem::path(runtime) / "bus", ec);
}

// Keeps one entry per application name: a JSON text with account and secret, found again by the
// "application" attribute. Loading, saving and clearing all pass through available() first.
class SecretServiceStore : public CredentialStore {
public:
    explicit SecretServiceStore(std::string_view application) : application_(application) {
        schema_ = SecretSchema{};
        schema_.name = "org.quendal.RememberedSignIn";
        schema_.flags = SECRET_SCHEMA_NONE;
        schema_.attributes[0] = {"application", SECRET_SCHEMA_ATTRIBUTE_STRING};
        // The null name ends the attribute list.
        schema_.attributes[1] = {nullptr, SECRET_SCHEMA_ATTRIBUTE_STRING};
    }

    bool available() override {
        if (!checked_) {
            // The probe runs once and its answer is kept for the life of the object. An empty
            // lookup still counts as available, since only a failed one returns no value.
            checked_ = true;
            std::string ignored;
            available_ = sessionBusConfigured() && lookup(&ignored).has_value();
        }
        return available_;
    }

    std::optional<Credential> load(std::string* error) override {
        if (!available()) {
            setError(error, "no Secret Service in this session");
            return std::nullopt;
        }
        auto text = lookup(error);
        // Nothing stored is not an error: the result is empty and error stays untouched.
        if (!text || text->empty()) return std::nullopt;
        const auto json = parseJson(*text);
        if (!json || !json->is_object()) {
            setError(error, "the stored sign-in is unreadable");
            return std::nullopt;
        }
        Credential c{jstr(*json, "account"), jstr(*json, "secret")};
        if (c.empty()) return std::nullopt;
        return c;
    }

    bool save(const Credential& credential, std::string* error) override {
        // An empty credential is never stored; saving one removes the entry instead.
        if (credential.empty()) return clear(error);
        if (!available()) {
            setError(error, "no Secret Service in this session");
            return false;
        }
        const std::string text = toJsonText(Json{{"account", credential.account}, {"secret", credential.secret}});
        GError* err = nullptr;
        const std::string label = application_ + " sign-in";
        const gboolean ok = secret_password_store_sync(&schema_, SECRET_COLLECTION_DEFAULT, label.c_str(), text.c_str(),
                                                       nullptr, &err, "application", application_.c_str(), nullptr);
        if (!ok) {
            setError(error, takeError(err));
            return false;
        }
        return true;
    }

    bool clear(std::string* error) override {
        if (!available()) {
            setError(error, "no Secret Service in this session");
            return false;
        }
        GError* err = nullptr;
        // The return value is also false when no entry matched, so only err tells a failure, and
        // clearing an empty store succeeds.
        secret_password_clear_sync(&schema_, nullptr, &err, "application", application_.c_str(), nullptr);
        if (err) {
            setError(error, takeError(err));
            return false;
        }
        return true;
    }

private:
    // The stored text ("" when none is stored), or nothing when the service cannot be reached.
    std::optional<std::string> lookup(std::string* error) {
        GError* err = nullptr;
        // The returned string belongs to this code, and null without an error means no entry
        // matched. It is copied, then released with secret_password_free.
        gchar* secret =
            secret_password_lookup_sync(&schema_, nullptr, &err, "application", application_.c_str(), nullptr);
        if (err) {
            if (secret) secret_password_free(secret);
            setError(error, takeError(err));
            return std::nullopt;
        }
        std::string text = secret ? secret : "";
        if (secret) secret_password_free(secret);
        return text;
    }

    std::string application_;
    SecretSchema schema_;
    bool checked_ = false;
    bool available_ = false;
};

}  // namespace

std::unique_ptr<CredentialStore> makeSecretServiceStore(std::string_view application) {
    return std::make_unique<SecretServiceStore>(application);
}

}  // namespace engine
