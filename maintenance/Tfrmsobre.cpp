#include "maintenance/Tfrmsobre.h"

#include "maintenance/HelpLinks.h"
#include "maintenance/SelfUpdate.h"
#include "maintenance/Version.h"
#include "platform/Dialogs.h"

#include <QApplication>
#include <QFileInfo>
#include <QGridLayout>
#include <QLabel>
#include <QLocale>
#include <QMouseEvent>
#include <QPointer>
#include <QPushButton>

namespace {

// Our telephone and rights notice as the box has always shown them.
const QString telephone = QStringLiteral("(11) 3000-1000");
const QString rightsNotice = QStringLiteral("Tarvos Informática - Todos os direitos reservados.");

template <class W> W* named(W* widget, const char* name) {
    widget->setObjectName(QString::fromLatin1(name));
    return widget;
}

bool askDownloadInstaller() {
    const klb::Message question{
        QStringLiteral("Informação:"),
        QStringLiteral("Existe uma Versão Mais nova deste Executável.\rDeseja Baixar o instalador "
                       "Agora? Execute-o como administrador para atualização"),
        klb::MessageIcon::Question,
        {QStringLiteral("Sim"), QStringLiteral("Não")},
        1};
    return klb::dialogs().show(question) == 0;
}

} // namespace

Tfrmsobre::Tfrmsobre(klb::SelfUpdate& updates, QWidget* parent, const QDate& buildDate)
    : QDialog(parent), updates_(updates) {
    setObjectName(QStringLiteral("frmsobre"));
    setWindowTitle(QStringLiteral("Sobre o KLB:"));

    auto* Image1 = named(new QLabel, "Image1");
    Image1->setPixmap(QApplication::windowIcon().pixmap(64, 64));
    auto* Label3 = named(new QLabel(QStringLiteral("Controle de Impressão Tarvos:")), "Label3");
    QFont bold = Label3->font();
    bold.setBold(true);
    Label3->setFont(bold);

    Label1 = named(new QLabel(descriptionText(buildDate)), "Label1");
    Label1->setCursor(Qt::PointingHandCursor);
    Label1->setToolTip(QStringLiteral("Clique Para Mais Telefones De Contato Com A Tarvos"));
    Label1->installEventFilter(this);
    Label2 = link("Label2", QStringLiteral("Ajuda"));
    lblVerificarAtualizacao = link("lblVerificarAtualizacao", QStringLiteral("Atualizar Versão"));
    lblVerificarAtualizacao->setVisible(false);
    auto* lblVersaoSistema =
        named(new QLabel(klb::aboutVersionText(updates.ownVersionText())), "lblVersaoSistema");
    auto* BitBtn1 = named(new QPushButton(QStringLiteral("&Fechar")), "BitBtn1");
    connect(BitBtn1, &QPushButton::clicked, this, &QDialog::reject); // also Esc, as Cancel

    auto* layout = new QGridLayout(this);
    layout->addWidget(Image1, 0, 0, 3, 1, Qt::AlignTop);
    layout->addWidget(Label3, 0, 1);
    layout->addWidget(Label1, 1, 1);
    layout->addWidget(lblVersaoSistema, 2, 1);
    layout->addWidget(Label2, 3, 1);
    layout->addWidget(lblVerificarAtualizacao, 4, 1);
    layout->addWidget(BitBtn1, 5, 1, Qt::AlignRight);
    layout->setSizeConstraint(QLayout::SetFixedSize);
}

void Tfrmsobre::showAbout(klb::SelfUpdate& updates, QWidget* parent) {
    static QPointer<Tfrmsobre> box;
    if (!box)
        box = new Tfrmsobre(updates, parent);
    box->exec();
}

QDate Tfrmsobre::executableDate() {
    return QFileInfo(QCoreApplication::applicationFilePath()).lastModified().date();
}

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

QLabel* Tfrmsobre::link(const char* name, const QString& caption) {
    auto* label = named(new QLabel(caption), name);
    QFont underlined = label->font();
    underlined.setUnderline(true);
    label->setFont(underlined);
    label->setCursor(Qt::PointingHandCursor);
    label->installEventFilter(this);
    return label;
}

bool Tfrmsobre::eventFilter(QObject* watched, QEvent* event) {
    if (event->type() == QEvent::MouseButtonRelease &&
        static_cast<QMouseEvent*>(event)->button() == Qt::LeftButton) {
        if (watched == Label1)
            Label1Click();
        else if (watched == Label2)
            Label2Click();
        else if (watched == lblVerificarAtualizacao)
            lblVerificarAtualizacaoClick();
    }
    return QDialog::eventFilter(watched, event);
}

void Tfrmsobre::showEvent(QShowEvent* event) {
    lblVerificarAtualizacao->setVisible(true);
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
