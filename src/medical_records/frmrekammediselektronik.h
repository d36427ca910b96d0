#pragma once

#include <QByteArray>
#include <QString>

namespace tallyhost::dispatch {
class Dispatcher;
}

namespace tallyhost::medical_records {

// The e-record dispatcher behind "\printvb\e-rekammedis": the connection check and 103 document
// selectors, each naming the window whose print function it calls and the request values it passes.
// A window is printed by its form description, or by the consent forms' member table; a window that
// has neither yet answers its status with the reason in "Error".
class frmRekamMedisElektronik {
public:
    static QByteArray Fungsi(const QString &decodedQuery);
    static const dispatch::Dispatcher &dispatcher();
};

} // namespace tallyhost::medical_records
