// The progress notes' two descriptions and two designs are what tools/progress-notes writes from its
// input: a hand edit of one of them, or an input changed without writing them again, fails here.
#include "generator.h"

#include <QFile>
#include <gtest/gtest.h>

using namespace tallyhost;

namespace {

// A file that cannot be opened comes back as an empty array, just like an empty file, so a caller
// that needs the content has to check for that itself.
QByteArray sourceFile(const QString &path)
{
    QFile file(qEnvironmentVariable("TALLYHOST_SOURCE_DIR") + QLatin1Char('/') + path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

TEST(ProgressNotes, TheCommittedDescriptionsAndDesignsAreWhatTheInputGives)
{
    const QByteArray input = sourceFile(progressnotes::inputPath());
    ASSERT_FALSE(input.isEmpty());
    QList<progressnotes::GeneratedFile> files;
    // The list is declared ahead of this line because the macro runs the assignment inside a block
    // of its own.
    ASSERT_NO_THROW(files = progressnotes::generate(input));
    QStringList paths;
    for (const progressnotes::GeneratedFile &f : files) {
        paths << f.path;
        // Compared as a plain condition, so a failure prints the short message and not two whole
        // files. A missing file reads as empty and fails here too.
        EXPECT_TRUE(sourceFile(f.path) == f.content) << f.path.toStdString()
            << " is stale or was edited by hand: change " << progressnotes::inputPath().toStdString()
            << " and run build/tallyhost-progress-notes";
    }
    EXPECT_EQ(paths, (QStringList{QStringLiteral("src/medical_records/forms/frmCetakEmrCpptRanap.json"),
                                  QStringLiteral("reports/crEmrCpptRanapFixx.json"),
                                  QStringLiteral("src/medical_records/forms/frmCetakEmrCpptRanap2.json"),
                                  QStringLiteral("reports/crEmrCpptRanap2Fixx.json")}));
}

// The input is checked before anything is written: each mistake names itself.
TEST(ProgressNotes, AnInputThatCannotBeRightIsRefused)
{
    const QByteArray good = sourceFile(progressnotes::inputPath());
    struct Case {
        const char *from;
        const char *to;
        const char *reason;
    };
    // Each row swaps one piece of the valid input for a wrong one. In the first, 148 to 171 is 24
    // sections counting both ends, and ending at 170 leaves 23.
    const Case cases[] = {
        {"[[148, 171]]", "[[148, 170]]", "section table 4 has 23 sections, not 24"},
        {"124, [116, 122]", "54, [116, 122]", "Section54 is in the section tables twice"},
        {"{\"table\": 2, \"entries\": [12, 23], \"first\": 111717", "{\"table\": 2, \"entries\": [12, 23], \"first\": 111712",
         "is routed twice"},
        {"{\"table\": 1, \"entries\": [6, 23], \"first\": 21040380, \"ids\": 3", "{\"table\": 1, \"entries\": [6, 23], \"first\": 21040380, \"ids\": 2",
         "entry 6 of table 1 gets 9 field ids, not one for each of its 10 fields"},
        {"\"routedTables\": [7, 8]", "\"routedTables\": [7, 8, 9]", "there is no section table 9"},
    };
    for (const Case &c : cases) {
        QByteArray bad = good;
        // Without this check, input that no longer holds the text would go through unchanged and
        // be reported as a mistake that was accepted. It ends the whole test, so later rows do not
        // run.
        ASSERT_TRUE(bad.contains(c.from)) << c.from;
        bad.replace(c.from, c.to);
        try {
            progressnotes::generate(bad);
            ADD_FAILURE() << "accepted: " << c.to;
        } catch (const progressnotes::GeneratorError &e) {
            // Only part of the reason has to match. An exception of another type is not caught
            // here and fails the test.
            EXPECT_TRUE(e.reason().contains(QLatin1String(c.reason))) << e.reason().toStdString();
        }
    }
}

} // namespace
