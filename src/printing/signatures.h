#pragma once

#include "platform/rowset.h"
#include "printing/documents.h"

#include <QString>

namespace tallyhost::printing {

// Signature pictures of signed documents. A print writes each signer's picture from fotottd_m into
// the signature folder before its report is filled, and the report's section handler loads it from
// there. The folder is shared by every window: the next signed print deletes what an earlier one
// wrote (a preview that is still open keeps the pictures it was filled with).
class SignatureFolder {
public:
    // "<drive root>/sign_temp".
    static QString path();

    // The file of one picture: "<folder>/<name>_Format.jpg". The name is a fixed role ("pickasir") or
    // a form field's id; anything but letters, digits, "_" and "-" throws AppError.
    static QString pictureFile(const QString &name);

    // -1 deletes the folder with the pictures in it, 0 creates it when missing, any other value does
    // nothing. Throws AppError when the folder cannot be deleted or created. A link is never followed:
    // one in the folder's place, or in the folder, is removed as a link (what it points to stays as it
    // was), and whatever else someone put into the folder (other files, folders) stays, and with it
    // the folder.
    static void HapusBuatFolder(int status);

    // Writes the first row's picture column to the named picture's file, replacing a file of that
    // name, written under a temporary name and renamed when complete. False, writing nothing, when
    // there is no row or the picture is null. Throws AppError when the file cannot be written.
    static bool writePicture(const QString &name, const RowSet &rows, const QString &column = QStringLiteral("foto"));

    // The usual signer: the fotottd_m picture whose id is the enabled profile-21 employee of this
    // full name (first such row); false when there is none.
    static bool writeEmployeeSignature(const QString &name, const QString &employeeFullName);

    // The picture of the employee of this id (a fotottd_m row bears its employee's id), written as
    // writePicture writes; false, writing nothing, when the id is null or empty or there is no
    // picture. The folder is made first when an id is given.
    static bool writeEmployeePicture(const QString &name, const QVariant &employeeId);

private:
    static void clear();
    // A picture's file, or the temporary file of one that a crash left behind.
    static bool isPictureName(const QString &fileName);
};

// The steps of a signed document's entry. The first goes before the window is made: every picture of
// an earlier signed print is gone from then on. The second writes the employee's picture (the one
// whose full name the argument gives) and loads it into the picture object while the section is
// formatted, when this print wrote one; otherwise the object stays as designed.
doc::Step signatureFolderCleared();

// One signature picture of a document signed by employees chosen by id: the picture's name, the
// employee (an argument's or a column's value, read from the print) and the picture object.
struct SignaturePicture {
    QString name;
    std::function<QVariant(const doc::PrintCall &)> employee;
    QString object;
};
// An employee id given by an argument of the print.
std::function<QVariant(const doc::PrintCall &)> employeeOfArgument(const QString &argument);
// Writes each signer's picture and loads, while the section is formatted, every picture this print
// wrote into its own object, each on its own: a signer without a picture hides none of the others.
doc::Step signaturePictures(const QString &section, QList<SignaturePicture> pictures);
doc::Step employeeSignature(const QString &pictureName, const QString &employeeArgument, const QString &section,
                            const QString &pictureObject);

} // namespace tallyhost::printing
