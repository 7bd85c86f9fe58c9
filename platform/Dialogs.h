#pragma once

#include <QList>
#include <QString>
#include <QStringList>

namespace klb {

enum class MessageIcon { None, Information, Warning, Error, Question };

struct Message {
    QString caption;
    QString text;
    MessageIcon icon = MessageIcon::None;
    QStringList buttons;   // captions in order, e.g. {"Sim", "Cancelar"}
    int defaultButton = 0; // index into buttons
    // The answer taken where nobody can give one (the unattended run); -1: the default button.
    int unattendedButton = -1;
};

// Every message box and question of the station goes through here, so tests can script the
// answers and read what was shown.
class Dialogs {
public:
    virtual ~Dialogs() = default;
    // Shows the message modally; returns the index of the chosen button, or -1 when the box
    // was closed without choosing.
    virtual int show(const Message& message) = 0;
};

// The dialogs in use: real message boxes unless replaced. Passing nullptr restores them.
Dialogs& dialogs();
void setDialogs(Dialogs* replacement);
// The replacement in use, nullptr for the real ones: what to restore after replacing them for a
// while (dialogs() itself is the logging front, which must never be set as its own replacement).
Dialogs* dialogsReplacement();

// The system's usual forms.
void showError(const QString& text);       // caption "Erro:", error icon, "OK"
void showInformation(const QString& text); // caption "Informação:", information icon, "OK"
void showWarning(const QString& text);     // caption "Atenção:", warning icon, "OK"
// Yes/No question under "Informação:" with "Não" as the default; true for "Sim".
bool askYesNo(const QString& text, const QString& caption = QStringLiteral("Informação:"));
// Custom question with the buttons "Sim" and "Cancelar", "Cancelar" the default; true for "Sim".
bool askSimCancelar(const QString& caption, const QString& text,
                    MessageIcon icon = MessageIcon::Question);

// The text with every line break the station's messages use (CR LF, or a CR alone, as in
// "Registro: " + record + CR + reason) made a plain "\n", which Qt's widgets break lines at.
QString withDisplayLineBreaks(const QString& text);

// Real modal message boxes (QMessageBox) with exactly the captions, icon, buttons and default.
class QtDialogs : public Dialogs {
public:
    int show(const Message& message) override;
};

} // namespace klb
