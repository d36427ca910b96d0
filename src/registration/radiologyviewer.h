#pragma once

#include <QString>

namespace tallyhost::registration::radiology {

// The radiology archive's image viewer, opened on the desk for one patient's study. It is reached
// through a viewer address handed to a configured program (a browser; xdg-open by default), started
// detached. Its settings are section [RIS] of the program-folder Setting.ini, each value ending with
// the mark "~" like every value there; the service carries no values of its own:
//   Server    the viewer server's address, as the viewer expects it after "URL="
//   Login     the viewer login
//   Password  the viewer password, stored sealed like the database password (tallyhost-secret)
//   Code      the licence code the viewer is sent as "LICD"
//   Command   optional: the program that opens the address (default "xdg-open")
inline const QString kSection = QStringLiteral("RIS");

struct ViewerSettings {
    QString server;
    QString login;
    QString password; // in the clear, held only while the address is made
    QString code;
    QString command;

    // Throws AppError naming the first setting that is missing; never a value.
    static ViewerSettings read();
};

// "zetta://URL=<server>&LID=..&LPW=..&LICD=..&PID=..&VTYPE=..": every part but the server's address
// percent-encoded, so a value holding "&" or "=" cannot add or change a part.
QString viewerAddress(const ViewerSettings &settings, const QString &patientId, const QString &viewType);

// Opens the viewer for the patient's study. Throws AppError when a setting is missing or the program
// cannot be started; the address is never logged or shown, it carries the viewer's password.
void openViewer(const QString &patientId, const QString &viewType);

} // namespace tallyhost::registration::radiology
