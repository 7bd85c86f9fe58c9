/*
 * Turns the spooler's report of a queue into the clerk's Portuguese messages. Each reason keyword
 * is split into its base keyword and IPP suffix, weighed as ignored, warning or error, and worded
 * from the table of known reasons or by its keyword. printerProblems gathers a stopped queue, a
 * queue refusing jobs and every error reason, and printerProblemText joins them into one sentence
 * for the check before a job.
 */
#include "print/PrinterState.h"

namespace klb {

namespace {

struct KnownReason {
    const char* keyword;
    const char* text;
    // IPP takes a reason without a suffix for an error, but the spooler also sets plain
    // keywords for passing states (connecting to the printer, waiting for a job to finish):
    // only these hold a job back without their "-error".
    bool troubleWithoutSuffix;
};

// Matched after lowercasing and removing the suffix, so each entry stands for all its suffixed
// forms.
const KnownReason knownReasons[] = {
    {"media-empty", "está sem papel ou etiquetas", true},
    {"media-needed", "pede que se coloque papel ou etiquetas", true},
    {"media-jam", "está com papel ou etiqueta atolado", true},
    {"cover-open", "está com a tampa aberta", true},
    {"door-open", "está com a porta aberta", true},
    {"offline", "está desligada ou desconectada", true},
    {"connecting-to-device", "não responde: o sistema ainda tenta se conectar a ela", false},
    {"toner-empty", "está sem toner", true},
    {"marker-supply-empty", "está sem tinta ou toner", true},
    {"toner-low", "está com pouco toner", false},
    {"marker-supply-low", "está com pouca tinta ou toner", false},
    {"media-low", "está com pouco papel ou poucas etiquetas", false},
};

enum class Suffix { None, Error, Warning, Report };

struct SplitReason {
    QString keyword;
    Suffix suffix = Suffix::None;
};

SplitReason split(const QString& reason) {
    // Example: " Media-Empty-Error " splits as "media-empty" with Suffix::Error.
    const QString text = reason.trimmed().toLower();
    for (const auto& [ending, suffix] :
         {std::pair{"-error", Suffix::Error}, std::pair{"-warning", Suffix::Warning},
          std::pair{"-report", Suffix::Report}}) {
        // A keyword ends in at most one of these, so the first match is the only one.
        if (text.endsWith(QLatin1String(ending)))
            return {text.chopped(int(qstrlen(ending))), suffix};
    }
    return {text, Suffix::None};
}

const KnownReason* known(const QString& keyword) {
    for (const KnownReason& reason : knownReasons)
        if (keyword == QLatin1String(reason.keyword))
            return &reason;
    return nullptr;
}

// "a", "a e b", "a, b e c"
QString joinedPhrases(const QStringList& phrases) {
    // None or one phrase needs no joining; an empty list gives an empty string.
    if (phrases.size() <= 1)
        return phrases.join(QString());
    return phrases.mid(0, phrases.size() - 1).join(QStringLiteral(", ")) + QStringLiteral(" e ") +
           phrases.last();
}

} // namespace

ReasonWeight reasonWeight(const QString& reason) {
    const auto [keyword, suffix] = split(reason);
    // An empty or "none" keyword weighs nothing whatever its suffix, and so does "paused".
    if (keyword.isEmpty() || keyword == u"none" || keyword == u"paused")
        return ReasonWeight::Ignored;
    // The spooler's own backends say a printer they cannot reach is "offline-report".
    if (keyword == u"offline")
        return suffix == Suffix::Warning ? ReasonWeight::Warning : ReasonWeight::Error;
    // Any other suffixed reason takes its weight from the suffix alone, known or not.
    switch (suffix) {
    case Suffix::Report:
        return ReasonWeight::Ignored;
    case Suffix::Error:
        return ReasonWeight::Error;
    case Suffix::Warning:
        return ReasonWeight::Warning;
    case Suffix::None:
        break;
    }
    // Without a suffix a known keyword weighs by its table flag and an unknown one only as a
    // warning: "media-jam" is an error, "toner-low" and an unlisted keyword are warnings.
    const KnownReason* reasonKnown = known(keyword);
    return reasonKnown && reasonKnown->troubleWithoutSuffix ? ReasonWeight::Error
                                                            : ReasonWeight::Warning;
}

QString reasonText(const QString& reason) {
    // Ignored reasons yield an empty text, so callers can leave them out.
    if (reasonWeight(reason) == ReasonWeight::Ignored)
        return {};
    const QString keyword = split(reason).keyword;
    if (const KnownReason* reasonKnown = known(keyword))
        return QString::fromUtf8(reasonKnown->text);
    // An unknown reason is quoted by its base keyword, its suffix removed.
    return QStringLiteral("informa \"%1\"").arg(keyword);
}

QStringList printerProblems(const PrinterState& state) {
    QStringList problems;
    // Any state but Known gives no problems; checkQueueBeforeJob ends the job for an unanswering
    // spooler or missing queue before asking.
    if (state.reach != PrinterState::Reach::Known)
        return problems;
    if (state.queue == PrinterState::Queue::Stopped)
        problems.append(QStringLiteral("está pausada"));
    if (!state.acceptingJobs)
        problems.append(QStringLiteral("não está aceitando trabalhos"));
    for (const QString& reason : state.reasons) {
        // Warnings and ignored reasons never hold a job back.
        if (reasonWeight(reason) != ReasonWeight::Error)
            continue;
        const QString text = reasonText(reason);
        // Reasons sharing a keyword, such as "media-empty" and "media-empty-error", give one
        // phrase.
        if (!problems.contains(text))
            problems.append(text);
    }
    return problems;
}

QString printerProblemText(const QString& printer, const PrinterState& state) {
    const QStringList problems = printerProblems(state);
    if (problems.isEmpty())
        return {};
    QString text = QStringLiteral("A impressora \"%1\" %2.").arg(printer, joinedPhrases(problems));
    // The printer's own sentence goes on a second line, trimmed, only when it says something.
    if (!state.message.trimmed().isEmpty())
        text += QStringLiteral("\nMensagem da impressora: ") + state.message.trimmed();
    return text;
}

QString spoolerDownText(const QString& printer) {
    return QStringLiteral("O serviço de impressão do computador (CUPS) não está respondendo: "
                          "nada pôde ser enviado à impressora \"%1\". Verifique se o serviço de "
                          "impressão está em execução e tente novamente.")
        .arg(printer);
}

} // namespace klb
