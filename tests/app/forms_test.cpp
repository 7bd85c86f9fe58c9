#include "app/SettingBindings.h"

#include <QFile>
#include <QHash>
#include <QXmlStreamReader>
#include <gtest/gtest.h>

namespace {

// The class of every widget a Qt Designer form declares, by its name.
QHash<QString, QString> widgetsOfForm(const QString& path) {
    QFile file(path);
    EXPECT_TRUE(file.open(QIODevice::ReadOnly)) << path.toStdString();
    QHash<QString, QString> widgets;
    QXmlStreamReader form(&file);
    while (!form.atEnd()) {
        if (form.readNext() == QXmlStreamReader::StartElement && form.name() == u"widget")
            widgets.insert(form.attributes().value("name").toString(),
                           form.attributes().value("class").toString());
    }
    EXPECT_FALSE(form.hasError()) << form.errorString().toStdString();
    return widgets;
}

} // namespace

// The binding table and the form name the same controls: a control renamed or dropped in the
// form would leave its setting shown nowhere, and a control of another kind would show nothing.
TEST(Forms, EveryBoundControlIsDeclaredInTheMainWindowFormAsAControlThatShowsASetting) {
    const QHash<QString, QString> widgets =
        widgetsOfForm(QStringLiteral(KLB_SOURCE_DIR "/app/TFrmPrincipal.ui"));
    ASSERT_TRUE(widgets.contains("PageControl"));
    const QStringList showing = {"QCheckBox", "QComboBox", "QSpinBox", "QLineEdit"};
    for (const klb::SettingBinding& binding : klb::settingBindings()) {
        const QString name = QString::fromLatin1(binding.control);
        ASSERT_TRUE(widgets.contains(name)) << binding.control;
        EXPECT_TRUE(showing.contains(widgets.value(name)))
            << binding.control << " is a " << widgets.value(name).toStdString();
    }
}
