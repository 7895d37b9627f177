/*
 * Tests what the credential stores have in common: one record at a time, and without protected
 * storage available() is false, save fails and load yields nothing. The fake, the unavailable
 * store and the Secret Service store are each checked for the latter.
 */
#include "engine/CredentialStore.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <string>

using namespace engine;

TEST(CredentialStoreTest, FakeKeepsOneRecordAndAnEmptyOneClearsIt) {
    FakeCredentialStore store;
    EXPECT_TRUE(store.available());
    EXPECT_FALSE(store.load());

    EXPECT_TRUE(store.save({"tester", "8e607a4752fa2e59413e5790536f2b42"}));
    // Replaces the first record. The multi-byte characters and markup signs have to come back
    // unchanged.
    EXPECT_TRUE(store.save({"名字&<x>", "abc"}));
    ASSERT_TRUE(store.load());
    EXPECT_EQ(*store.load(), (Credential{"名字&<x>", "abc"}));

    EXPECT_TRUE(store.save({}));
    EXPECT_FALSE(store.load());
}

TEST(CredentialStoreTest, WithoutProtectedStorageNothingIsKept) {
    FakeCredentialStore fake;
    fake.setAvailable(false);
    std::string error;
    EXPECT_FALSE(fake.save({"a", "b"}, &error));
    EXPECT_FALSE(error.empty());
    EXPECT_FALSE(fake.load());

    auto none = makeUnavailableStore();
    EXPECT_FALSE(none->available());
    EXPECT_FALSE(none->save({"a", "b"}));
    EXPECT_FALSE(none->load());
}

// A machine with no desktop session (CI, a console) has no Secret Service: the store says so at once
// instead of launching a bus or failing later.
TEST(CredentialStoreTest, SecretServiceIsUnavailableWithoutASessionBus) {
    const char* oldBus = std::getenv("DBUS_SESSION_BUS_ADDRESS");
    const char* oldRuntime = std::getenv("XDG_RUNTIME_DIR");
    // Copied, because the pointers from getenv may no longer be valid once the environment is
    // changed.
    const std::string savedBus = oldBus ? oldBus : "";
    const std::string savedRuntime = oldRuntime ? oldRuntime : "";
    ::unsetenv("DBUS_SESSION_BUS_ADDRESS");
    ::setenv("XDG_RUNTIME_DIR", "/nonexistent-quendal-runtime", 1);

    auto store = makeSecretServiceStore("quendal-test");
    EXPECT_FALSE(store->available());
    std::string error;
    EXPECT_FALSE(store->save({"tester", "digest"}, &error));
    EXPECT_FALSE(error.empty());
    EXPECT_FALSE(store->load());

    // The environment belongs to the whole process, so later tests would see the changes. The bus
    // variable needs no else branch: it was unset above, so one that was absent before is absent
    // still.
    if (oldBus) ::setenv("DBUS_SESSION_BUS_ADDRESS", savedBus.c_str(), 1);
    if (oldRuntime) {
        ::setenv("XDG_RUNTIME_DIR", savedRuntime.c_str(), 1);
    } else {
        ::unsetenv("XDG_RUNTIME_DIR");
    }
}
