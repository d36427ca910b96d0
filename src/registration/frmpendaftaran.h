#pragma once

#include <QByteArray>
#include <QString>

namespace tallyhost::doc {
class Module;
}

namespace tallyhost::registration {

// The registration desk's dispatcher behind "\printvb\Pendaftaran": 41 selectors, each printing a
// document of the registration print window, calling a window of the desk's letters and sheets,
// opening the radiology viewer, or checking the connection, and answering its status.
class frmPendaftaran {
public:
    static QByteArray Pendaftaran(const QString &decodedQuery);
    static const doc::Module &module();
};

} // namespace tallyhost::registration
