/*
 * About dialog. The constructor fills in the picture, a description built from the build date and
 * the version line. It also turns three labels into links through an event filter that maps a
 * left-button release to the matching click method. showAbout keeps one instance in a static
 * QPointer and shows it modally each time.
 */
#include "maintenance/Tfrmsobre.h"
#include "ui_Tfrmsobre.h"

#include "maintenance/HelpLinks.h"
#include "maintenance/SelfUpdate.h"
#include "maintenance/Version.h"
#include "platform/Dialogs.h"

#include <QApplication>
#include <QFileInfo>
#include <QLabel>
#include <QLocale>
#include <QMouseEvent>
#include <QPointer>
#include <QPushButton>

namespace {

// Our telephone and rights notice as the box has always shown them.
const QString telephone = QStringLiteral("(11) 3000-1000");
const QString rightsNotice = QStringLiteral("Tarvos Informática - Todos os direitos reservados.");

bool askDownloadInstaller() {
    const klb::Message question{
        QStringLiteral("Informação:"),
        QStringLiteral("Existe uma Versão Mais nova deste Executável.\rDeseja Baixar o instalador "
                       "Agora? Execute-o como administrador para atualização"),
        klb::MessageIcon::Question,
        {QStringLiteral("Sim"), QStringLiteral("Não")},
        1};
    // True only when the first button, "Sim", is chosen.
    return klb::dialogs().show(question) == 0;
}

} // namespace

Tfrmsobre::Tfrmsobre(klb::SelfUpdate& updates, QWidget* parent, const QDate& buildDate)
    : QDialog(parent), updates_(updates), ui_(std::make_unique<Ui::Tfrmsobre>()) {
    ui_->setupUi(this);
    ui_->Image1->setPixmap(QApplication::windowIcon().pixmap(64, 64));
    ui_->Label1->setText(descriptionText(buildDate));
    ui_->lblVersaoSistema->setText(klb::aboutVersionText(updates.ownVersionText()));
    // The links are labels that act on a click.
    for (QLabel* link : {ui_->Label1, ui_->Label2, ui_->lblVerificarAtualizacao})
        link->installEventFilter(this);
    connect(ui_->BitBtn1, &QPushButton::clicked, this, &QDialog::reject); // also Esc, as Cancel
}

Tfrmsobre::~Tfrmsobre() = default;

void Tfrmsobre::showAbout(klb::SelfUpdate& updates, QWidget* parent) {
    // The pointer goes null if the dialog is deleted, for example along with its parent, and the
    // next call builds a new one. While the dialog lives, later calls reuse it and ignore their
    // updates and parent arguments.
    static QPointer<Tfrmsobre> box;
    if (!box)
        box = new Tfrmsobre(updates, parent);
    box->exec();
}

QDate Tfrmsobre::executableDate() {
    return QFileInfo(QCoreApplication::applicationFilePath()).lastModified().date();
}

// The year comes from QDate's own format rather than the locale. The lines are joined with '\n',
// with an empty one before the telephone line.
QString Tfrmsobre::descriptionText(const QDate& buildDate) {
    // The text is Portuguese, so its month is too, whatever language the system speaks.
    const QLocale locale(QLocale::Portuguese, QLocale::Brazil);
    return QStringList{QStringLiteral("Foi desenvolvido para que se tenha o"),
                       QStringLiteral("controle total sobre as impressões especiais de"),
                       QStringLiteral("etiquetas e formulários picotados."),
                       rightsNotice,
                       locale.toString(buildDate, QStringLiteral("MMMM")) + QStringLiteral(" De ") +
                           buildDate.toString(QStringLiteral("yyyy")),
                       QString(),
                       QStringLiteral("Telefone: ") + telephone +
                           QStringLiteral(" - Clique Para Mais Formas de Contato")}
        .join(QLatin1Char('\n'));
}

// The click is not consumed here: the event still goes to the base class, and its result decides
// whether the label receives it.
bool Tfrmsobre::eventFilter(QObject* watched, QEvent* event) {
    if (event->type() == QEvent::MouseButtonRelease &&
        static_cast<QMouseEvent*>(event)->button() == Qt::LeftButton) {
        if (watched == ui_->Label1)
            Label1Click();
        else if (watched == ui_->Label2)
            Label2Click();
        else if (watched == ui_->lblVerificarAtualizacao)
            lblVerificarAtualizacaoClick();
    }
    return QDialog::eventFilter(watched, event);
}

void Tfrmsobre::showEvent(QShowEvent* event) {
    // The dialog is reused across showAbout calls, so the update link is made visible again on
    // every showing.
    ui_->lblVerificarAtualizacao->setVisible(true);
    QDialog::showEvent(event);
}

void Tfrmsobre::Label1Click() {
    klb::help::openContact();
}

void Tfrmsobre::Label2Click() {
    klb::help::openHelpPage();
}

void Tfrmsobre::lblVerificarAtualizacaoClick() {
    // The check may already have offered the update; the box asks its own question anyway.
    if (updates_.VerificaAtualizacao()) {
        if (askDownloadInstaller())
            updates_.AtualizaAgora();
        return;
    }
    klb::showInformation(QStringLiteral("A Versão Do Seu Sistema Já Está Atualizada"));
}
