#include "management/laporanpelayanan/unreachedbreakdowns.h"

#include "printing/breakdowntotals.h"
#include "printing/signatures.h"

#include <QFile>

using namespace Qt::Literals::StringLiterals;

namespace tallyhost::management {

namespace {

namespace totals = printing::breakdowntotals;

// The recap's totals: the total, the guarantor's share, what is paid, what is due and what is given
// back; without a guarantor's share the words spell what is due.
const totals::Objects &recapTotals()
{
    static const totals::Objects objects{
        .amountFields = {u"FieldTotal"_s, u"FieldPrekanan"_s, u"FieldSudahDibayar"_s, u"FieldHarusDibayar"_s, u"FieldPengembalian"_s},
        .amountTexts = {u"TextTotal"_s, u"TextPrekanan"_s, u"TextSudahDibayar"_s, u"TextHarusDibayar"_s, u"TextPengembalian"_s},
        .wordsText = u"TextTerbilang"_s};
    return objects;
}

// The medical-record forms that load a signature picture left in the signature folder by an earlier
// print of another form, each from the field it names: the admission criteria of the older design
// the picture of field 1902303401, the others that of field 21003419. Without that file the picture
// stays as the design has it.
struct SignedForm {
    const char *design;
    const char *field;
};
constexpr SignedForm kSignedForms[] = {
    {"crEmrFormulirKriteriaMasukICCU", "1902303401"},
    {"crEmrFormulirKriteriaPasienMasukICCU", "21003419"},
    {"crEmrFormulirKriteriaPasienKeluarICCU", "21003419"},
    {"crEmrAsesmenUlangKeperawatanRajalJiwa", "21003419"},
    {"crEmrAsesmenAwalKeperawatanRajalJiwa", "21003419"},
};

report::FormatHandler signatureLeftBy(const QString &field)
{
    return [field](report::SectionFormat &f) {
        const QString file = printing::SignatureFolder::pictureFile(u"pic"_s + field);
        if (QFile::exists(file))
            f.loadPicture(u"picTtd"_s + field, file);
    };
}

void registerHandlers()
{
    static const bool registered = [] {
        // The prescription breakdown prints the build tag from the parameter every report receives,
        // as the counter's receipt it extends does: it needs no handler of its own.
        report::registerFormatHandler(u"crRekapRincianBiaya"_s, u"Section14"_s, totals::handler(recapTotals(), 3));
        for (const SignedForm &form : kSignedForms)
            report::registerFormatHandler(QString::fromUtf8(form.design), u"Section8"_s, signatureLeftBy(QString::fromUtf8(form.field)));
        return true;
    }();
    Q_UNUSED(registered);
}

} // namespace

QList<doc::Document> unreachedBreakdowns()
{
    registerHandlers();
    return {};
}

} // namespace tallyhost::management
