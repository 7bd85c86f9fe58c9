#pragma once

#include "settings/SettingsModel.h"

#include <QList>

class QWidget;

namespace klb {

// One control of the main window and the setting it shows: the control name (the widget's
// objectName) and the setting's section and key in the key table. Check boxes show on/off
// settings, combo boxes an index (or, for the printer lists, the entry's text), spin boxes a
// whole number, line edits a text.
struct SettingBinding {
    const char* control;
    const char* section;
    const char* key;
};

// Every bound control of the main window.
const QList<SettingBinding>& settingBindings();

// The controls are a view of the settings model: fill() shows the model in the controls without
// running their handlers; read() takes one control's value into the model, as the control
// shows it (an index outside its list is -1, a spin value within its range).
class SettingsView {
public:
    SettingsView(QWidget& window, SettingsModel& settings) : window_(window), settings_(settings) {}

    void fill();
    void read(const SettingBinding& binding);
    void readAll();
    // The binding of a control; nullptr when the control shows no setting.
    static const SettingBinding* bindingOf(const QString& control);

private:
    QWidget& window_;
    SettingsModel& settings_;
};

} // namespace klb
