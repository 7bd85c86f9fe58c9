#pragma once

#include <QString>
#include <QStringList>

namespace klb {

// Colours of the status label `lblInfo`: bright green (clLime, #00FF00) for waiting or found,
// red (#FF0000) for refused, duplicate or forbidden.
enum class StatusColour { BrightGreen, Red };

// The parts of the search page that are no settings: the typed record, the status line and the
// print queue. The settings themselves come from the SettingsModel. TFrmPrincipal implements
// this; tests implement it with a plain struct.
class RemoteWindow {
public:
    virtual ~RemoteWindow() = default;

    virtual QString registroText() const = 0; // txtRegistro
    virtual void setRegistroText(const QString& text) = 0;
    virtual void setRegistroEnabled(bool enabled) = 0;
    virtual void setStatus(const QString& text, StatusColour colour) = 0; // lblInfo

    // The print queue `Lista`, in queue order.
    virtual QStringList queueEntries() const = 0;
    virtual void appendQueueEntry(const QString& entry) = 0;
    virtual int selectedQueueEntry() const = 0; // -1 when none is selected
    virtual void removeQueueEntry(int index) = 0;
    virtual void clearQueue() = 0;
};

} // namespace klb
