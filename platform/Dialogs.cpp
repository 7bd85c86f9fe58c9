/*
 * Routes every message box through one LoggingDialogs front, which dialogs() returns. The front
 * passes each message to the replacement set by setDialogs, or else to a static QtDialogs. It then
 * writes the caption, the text and the chosen button into the job log. Helpers such as showError
 * and askYesNo build a Message and call that front, so messages shown through a replacement are
 * logged too. QtDialogs turns a Message into a QMessageBox and returns the index of the button
 * clicked.
 */
#include "platform/Dialogs.h"

#include "platform/JobLog.h"
#include "platform/LogFile.h"

#include <QMessageBox>
#include <QPushButton>

namespace klb {
namespace {
Dialogs* current = nullptr;

// A one-button box with "OK" as its default; answerText logs no answer for it, because it has
// fewer than two buttons.
Message simple(const QString& caption, const QString& text, MessageIcon icon) {
    return Message{caption, text, icon, {QStringLiteral("OK")}, 0};
}

// None breaks out to the final return, which also catches any value outside the enum, so both give
// NoIcon.
QMessageBox::Icon toQt(MessageIcon icon) {
    switch (icon) {
    case MessageIcon::Information:
        return QMessageBox::Information;
    case MessageIcon::Warning:
        return QMessageBox::Warning;
    case MessageIcon::Error:
        return QMessageBox::Critical;
    case MessageIcon::Question:
        return QMessageBox::Question;
    case MessageIcon::None:
        break;
    }
    return QMessageBox::NoIcon;
}
// Only boxes that offer a choice log an answer: {"Sim", "Não"} answered 1 gives " -> Não", and -1
// or any index out of range gives " -> (fechada)".
QString answerText(const Message& message, int answer) {
    if (message.buttons.size() < 2)
        return {};
    return QStringLiteral(" -> ") + (answer >= 0 && answer < message.buttons.size()
                                         ? message.buttons[answer]
                                         : QStringLiteral("(fechada)"));
}

// Every message box shown goes into the job log with the answer given, whoever shows it and
// whichever dialogs are in use.
class LoggingDialogs : public Dialogs {
public:
    int show(const Message& message) override {
        static QtDialogs real;
        // The replacement is read again on every call, so setDialogs takes effect at once, even
        // for a front that was already handed out.
        const int answer = (current ? *current : real).show(message);
        // The text often names a file or repeats a server's words: it stays one value of the
        // entry, never lines of its own.
        logJob(QStringLiteral("Mensagem \"") + message.caption + QStringLiteral("\" ") +
               logValue(message.text) + answerText(message, answer));
        // The caller gets the answer exactly as the shown dialogs gave it; logging does not change
        // it.
        return answer;
    }
};
} // namespace

// Callers always get the logging front and never the replacement itself, so every message they
// show is logged.
Dialogs& dialogs() {
    static LoggingDialogs logging;
    return logging;
}

void setDialogs(Dialogs* replacement) {
    current = replacement;
}

Dialogs* dialogsReplacement() {
    return current;
}

void showError(const QString& text) {
    dialogs().show(simple(QStringLiteral("Erro:"), text, MessageIcon::Error));
}

void showInformation(const QString& text) {
    dialogs().show(simple(QStringLiteral("Informação:"), text, MessageIcon::Information));
}

void showWarning(const QString& text) {
    dialogs().show(simple(QStringLiteral("Atenção:"), text, MessageIcon::Warning));
}

bool askYesNo(const QString& text, const QString& caption) {
    const Message question{
        caption, text, MessageIcon::Information, {QStringLiteral("Sim"), QStringLiteral("Não")}, 1};
    // Index 0 is "Sim"; "Não" (1) and a box closed without choosing (-1) both give false.
    return dialogs().show(question) == 0;
}

bool askSimCancelar(const QString& caption, const QString& text, MessageIcon icon) {
    const Message question{
        caption, text, icon, {QStringLiteral("Sim"), QStringLiteral("Cancelar")}, 1};
    // Only "Sim" at index 0 is true; "Cancelar" and a closed box both refuse.
    return dialogs().show(question) == 0;
}

QString withDisplayLineBreaks(const QString& text) {
    QString shown = text;
    // CR LF is replaced first so that its CR does not turn into a second break: "a\r\nb" gives
    // "a\nb", where the reverse order would give "a\n\nb".
    shown.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    shown.replace(QLatin1Char('\r'), QLatin1Char('\n'));
    return shown;
}

int QtDialogs::show(const Message& message) {
    QMessageBox box(toQt(message.icon), message.caption, withDisplayLineBreaks(message.text));
    QList<QPushButton*> buttons;
    for (const QString& caption : message.buttons)
        buttons.append(box.addButton(caption, QMessageBox::AcceptRole));
    if (message.defaultButton >= 0 && message.defaultButton < buttons.size())
        box.setDefaultButton(buttons[message.defaultButton]);
    box.setWindowFlag(Qt::WindowStaysOnTopHint);
    box.exec();
    // clickedButton() is null when the box is closed without a button, and indexOf then gives -1,
    // which is what Dialogs::show returns for a closed box.
    return buttons.indexOf(qobject_cast<QPushButton*>(box.clickedButton()));
}

} // namespace klb
