// platform/secret_store.h — secrets (site and proxy passwords) kept in the
// system keychain (the freedesktop secret service, KWallet), when there is one.
//
// Synchronous on purpose: each call runs the keychain's job in a local event
// loop and gives up after a short timeout, so a machine without a session
// bus or secret service falls back within moments instead of hanging. The
// first call probes the keychain once; when it does not answer, every later
// call reports "no store" at once.
//
// The keychain is used only from the thread of the Qt application object
// (the keychain talks over D-Bus through that thread's event loop). Without
// an application object, on another thread, or with the environment variable
// KESTROW_NO_KEYCHAIN set to a non-empty value, there is no store and callers
// keep the secret themselves (in a file only its owner may read).
//
//   if (WriteSecret("project/4f1c...", "s3cret")) { /* not written to the file */ }
//   ReadSecret("project/4f1c...")  == "s3cret"   (std::nullopt: none, or no store)
#pragma once

#include <optional>
#include <string>

namespace ks {

// True when the keychain answered the probe (made on first use, kept after).
bool SecretStoreAvailable();
// The secret kept under key; nothing when none is kept or there is no store.
std::optional<std::string> ReadSecret(const std::string& key);
// False when there is no store or it refused; the caller keeps the secret then.
bool WriteSecret(const std::string& key, const std::string& secret);
// False when there is no store; deleting a missing key is success.
bool DeleteSecret(const std::string& key);

// For tests: forget the probe's answer, so the next call probes again
// (environment changes such as KESTROW_NO_KEYCHAIN take effect).
void ResetSecretStoreForTesting();

} // namespace ks
