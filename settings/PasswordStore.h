#pragma once

#include <QString>

namespace klb {

// The two remote-search passwords (key "Senha" of sections "ImpressaoAR" and
// "ImpressaoAutomatica") never reach the INI file in the clear. The key keeps its place in the
// file but holds "klbenc2:" + Base64(nonce | libsodium secretbox), sealed with a random per-user
// key that lives outside the program folder with owner-only permissions. The unattended run
// reads it back without any prompt, and every UTF-8 text, tabs included, comes back exactly.
// Values sealed by earlier versions ("klbenc1:") still read with the same key file, and so do
// values in the older stations' shifted form (every byte of the password moved by a fixed key:
// an INI brought over from such a station keeps its passwords); both are sealed in the new form
// the next time their tab is saved.

// Folder of the per-user key file. By default the user's configuration folder
// (QStandardPaths::GenericConfigLocation + "/Tarvos/KLB"), or the folder named by the
// environment variable KLB_KEY_FOLDER; tests point it at a temporary folder.
QString secretKeyFolder();
void setSecretKeyFolder(const QString& folder); // empty: back to the default

// What the "Senha" key stores for a password; an empty password is stored empty. A key file
// that is damaged (not a key of the right size) is replaced by a new key here. Raises
// ConfigError when no key can be written.
QString sealPassword(const QString& password);
// The password back from a stored value. A sealed value that was not sealed with this user's
// key (damaged, copied from another user) gives an empty password; a value of no sealed form is
// read as the shifted form. A
// damaged key file is reported to the clerk once per run.
QString unsealPassword(const QString& stored);

// Reads and writes the "Senha" key of a section in the sealed form.
QString readPassword(const QString& section);
void writePassword(const QString& section, const QString& password);

} // namespace klb
