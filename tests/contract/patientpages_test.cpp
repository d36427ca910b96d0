// Every page of a patient's document after the first carries whose it is: the medical-record forms,
// the medical-records desk's resumes, the mortuary's letters, the results and the patient sheets take
// the "(lanjutan) name, No. RM" line from one shared block, shown from the second page on, so a loose
// sheet is matched to its patient.
#include "documenttest.h"

#include "app/wiring.h"
#include "medical_records/frmrekammediselektronik.h"
#include "mortuary_records/frmjenazah.h"
#include "mortuary_records/frmrekammedis.h"
#include "platform/report/design.h"

#include <QSet>

using namespace tallyhost;
using namespace tallyhost::test;

namespace {

// The designs of one patient's documents outside the three modules that print nothing else: the
// resumes no request reaches, the imaging and laboratory results, the incident report and the
// registration desk's patient sheets.
const char *const kOtherPatientDocuments[] = {
    "crResumeRawatInap", "crEmrResumeMedis", "Cr_cetakExpertiseRadiologi", "crHasilLabHispatologi",
    "crHasilLabNonPapSmear", "crHasillabHaji", "crLaporanInsidenKeKomiteMutu", "Cr_cetakSummaryList",
    "Cr_cetakRMKcb", "Cr_cetakLembarGC", "crSubSuratPernyataanRanap", "crSuratLembarIdentitasMP",
};

QSet<QString> patientDocuments()
{
    QSet<QString> designs;
    for (const doc::Module *m : {&medical_records::frmRekamMedisElektronik::module(), &mortuary_records::frmJenazah::module(),
                                 &mortuary_records::frmRekamMedis::module()})
        for (const doc::Document &d : m->documents())
            if (!d.design.isEmpty())
                designs.insert(d.design);
    designs.remove(QStringLiteral("crCetakLapSensusHarian")); // the day's census lists every patient of the wards
    for (const char *name : kOtherPatientDocuments)
        designs.insert(QLatin1String(name));
    return designs;
}

// The section that carries the line: a page header kept off the first page, holding the block's field.
bool carriesThePatient(const report::Design &design)
{
    for (const report::SectionDesign &s : design.sections)
        if (s.kind == report::SectionKind::PageHeader && s.suppressIf.text().simplified() == QLatin1String("pagenumber = 1"))
            for (const report::ObjectDesign &o : s.objects)
                if (o.name == QLatin1String("fldLanjutan") || o.name.startsWith(QLatin1String("fldIdentitas")))
                    return true;
    return false;
}

class PatientPages : public DocumentTest {
protected:
    PatientPages() : DocumentTest(medical_records::frmRekamMedisElektronik::module()) {}

    // The texts of each page of the last job, and the line that names the patient on each.
    static QStringList continuationLines(const printing::RecordedJob &job)
    {
        QStringList lines;
        for (const printing::RecordedPage &page : job.pages) {
            QString line;
            for (const QString &text : page.texts)
                if (text.contains(QLatin1String("(lanjutan)   ")))
                    line = text;
            lines << line;
        }
        return lines;
    }
};

} // namespace

TEST(PatientDocuments, EveryOnesDesignCarriesThePatientFromItsSecondPage)
{
    report::setDesignFolders({qEnvironmentVariable("TALLYHOST_SOURCE_DIR") + QStringLiteral("/reports")});
    const QSet<QString> designs = patientDocuments();
    ASSERT_TRUE(designs.contains(QStringLiteral("crEmrCatatanPengawasanPasien")));
    for (const QString &name : designs) {
        std::shared_ptr<const report::Design> design;
        ASSERT_NO_THROW(design = report::findDesign(name)) << name.toStdString();
        EXPECT_TRUE(carriesThePatient(*design)) << name.toStdString() << " has no page header from reports/blocks/patient-continued";
    }
    report::setDesignFolders({});
}

TEST_F(PatientPages, TheSupervisionNotesSecondPageNamesItsPatient)
{
    EXPECT_EQ(send(QStringLiteral("cetak-emr-catatan-pengawasan-pasien=1&nocm=14000002&apd=14APD0002&emr=14EMR210239&view=false")),
              replyBytes(QStringLiteral(R"({"Status":"Sedang Dicetak!!","by":"vtk@lumen"})")));
    ASSERT_TRUE(env.printer().hasJobs());
    const QStringList lines = continuationLines(env.printer().lastJob());
    ASSERT_GE(lines.size(), 2);
    EXPECT_EQ(lines.first(), QString()) << "the first page has the whole header";
    for (qsizetype page = 1; page < lines.size(); ++page)
        EXPECT_EQ(lines.at(page), QStringLiteral("(lanjutan)   Budi Setiawan   No. RM 14000002")) << page + 1;
}

TEST_F(PatientPages, TheMedicalResumesSecondPageNamesItsPatient)
{
    const QByteArray reply = mortuary_records::frmRekamMedis::module().dispatch(QStringLiteral("cetak-resume-ri=17000006&a=17RM0003&b=&c=false"));
    settle();
    EXPECT_EQ(reply, replyBytes(QStringLiteral(R"({"Status":"Sedang Dicetak!!","by":"vtk@lumen"})")));
    ASSERT_TRUE(env.printer().hasJobs());
    const QStringList lines = continuationLines(env.printer().lastJob());
    ASSERT_GE(lines.size(), 2);
    EXPECT_EQ(lines.first(), QString());
    for (qsizetype page = 1; page < lines.size(); ++page)
        EXPECT_EQ(lines.at(page), QStringLiteral("(lanjutan)   Nur Aisyah   No. RM 17000006")) << page + 1;
}
