#pragma once

#include <QString>

namespace tallyhost {

class RowSet;

// The hospital's own texts that report headers and tickets print, read once at start-up from the
// first enabled row of profile_m.
struct HospitalProfile {
    QString ProfileNamaExternal;
    QString ProfileNamaLengkap;
    QString ProfileNamaPemerintahan;
    QString ProfileAlamat;
    QString ProfileTelp;
    QString ProfileFax;
    QString ProfileWebsite;
    QString ProfileKodePos;
    QString ProfileEmail;
    QString ProfileKota;
    QString ProfileAlamatLengkap;

    // The texts made from the current row of a profile query (the columns namaexternal, namalengkap,
    // namapemerintahan, alamatlengkap, fixedphone, faksimile, website, kodepos, alamatemail, namakota).
    // Throws AppError when the external or the full name is null: the service cannot start without them.
    static HospitalProfile fromRow(const RowSet &row);
};

} // namespace tallyhost
