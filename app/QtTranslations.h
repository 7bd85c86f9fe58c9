#pragma once

class QTranslator;

namespace klb {

// Loads Qt's own Brazilian Portuguese texts (file and folder choosers, standard buttons, print
// dialogs, Qt's error texts) into `translator` and installs it, whatever the desktop's language:
// the station speaks Portuguese only. Looks in Qt's translations folder (Debian's
// qt6-translations-l10n), then in a translations folder beside the executable, where a Windows
// install keeps them. False when neither has them; Qt then stays in English.
bool installQtTranslations(QTranslator& translator);

} // namespace klb
