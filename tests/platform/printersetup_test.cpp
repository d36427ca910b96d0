// The printer set-up dialog itself: what it offers and what its choice gives back.
#include "platform/printersetupdialog.h"

#include <QApplication>
#include <QComboBox>
#include <QDialog>
#include <QDialogButtonBox>
#include <QPushButton>
#include <QRadioButton>
#include <QTimer>
#include <functional>
#include <gtest/gtest.h>

using namespace tallyhost;
using dialogs::PrinterSetup;

namespace {

PrinterSetup labelSetUp()
{
    PrinterSetup setup;
    setup.printerName = QStringLiteral("Farmasi-Zebra");
    setup.layout = QPageLayout(QPageSize(QSizeF(70, 50), QPageSize::Millimeter, QString(), QPageSize::ExactMatch),
                               QPageLayout::Portrait, QMarginsF(2, 2, 2, 2), QPageLayout::Millimeter);
    setup.offered = {{QStringLiteral("tray-1"), QStringLiteral("tray-2"), QStringLiteral("manual")}, true, {}};
    return setup;
}

// Runs the dialog and lets `answer` work it as a user would once it is up.
bool runAnswered(PrinterSetup &setup, const std::function<void(QDialog &)> &answer)
{
    QTimer::singleShot(0, [&] {
        auto *dialog = qobject_cast<QDialog *>(QApplication::activeModalWidget());
        if (!dialog) {
            ADD_FAILURE() << "no modal printer set-up";
            return;
        }
        answer(*dialog);
    });
    return dialogs::detail::runPrinterSetupDialog(setup, nullptr);
}

QComboBox *box(QDialog &dialog, const char *name)
{
    return dialog.findChild<QComboBox *>(QString::fromLatin1(name));
}

} // namespace

TEST(PrinterSetupDialog, OffersThePrintersSourcesAndSidesAndGivesBackTheChoice)
{
    PrinterSetup setup = labelSetUp();
    QStringList sources, sides;
    const bool accepted = runAnswered(setup, [&](QDialog &dialog) {
        QComboBox *source = box(dialog, "paperSource");
        QComboBox *twoSided = box(dialog, "sides");
        QComboBox *paper = box(dialog, "paperSize");
        ASSERT_TRUE(source && twoSided && paper);
        for (int i = 0; i < source->count(); ++i)
            sources << source->itemText(i);
        for (int i = 0; i < twoSided->count(); ++i)
            sides << twoSided->itemText(i);
        EXPECT_EQ(paper->currentIndex(), 0); // the report's own paper first
        EXPECT_TRUE(paper->currentText().contains(QStringLiteral("70 x 50 mm"))) << paper->currentText().toStdString();
        source->setCurrentIndex(source->findText(QStringLiteral("tray-2")));
        twoSided->setCurrentIndex(twoSided->findText(QStringLiteral("Two-sided, long edge")));
        dialog.findChild<QRadioButton *>(QStringLiteral("landscape"))->click();
        dialog.accept();
    });
    EXPECT_TRUE(accepted);
    EXPECT_EQ(sources, (QStringList{"Printer default", "tray-1", "tray-2", "manual"}));
    EXPECT_EQ(sides, (QStringList{"Printer default", "One-sided", "Two-sided, long edge", "Two-sided, short edge"}));
    EXPECT_EQ(setup.feed.source, QStringLiteral("tray-2"));
    EXPECT_EQ(setup.feed.sides, printing::Sides::TwoSidedLongEdge);
    EXPECT_EQ(setup.layout.orientation(), QPageLayout::Landscape);
    EXPECT_NEAR(setup.layout.pageSize().size(QPageSize::Millimeter).width(), 70, 0.01);
    EXPECT_EQ(setup.layout.margins(), QMarginsF(2, 2, 2, 2)); // the design's margins stay
}

TEST(PrinterSetupDialog, ACancelledSetUpChangesNothingAndAOneSidedPrinterOffersNoTwoSides)
{
    PrinterSetup setup = labelSetUp();
    setup.offered.twoSided = false;
    setup.feed = {QStringLiteral("manual"), printing::Sides::OneSided};
    const PrinterSetup before = setup;
    QStringList sides;
    const bool accepted = runAnswered(setup, [&](QDialog &dialog) {
        QComboBox *twoSided = box(dialog, "sides");
        ASSERT_TRUE(twoSided);
        for (int i = 0; i < twoSided->count(); ++i)
            sides << twoSided->itemText(i);
        EXPECT_EQ(box(dialog, "paperSource")->currentText(), QStringLiteral("manual")); // the choice made before
        EXPECT_EQ(twoSided->currentText(), QStringLiteral("One-sided"));
        box(dialog, "paperSource")->setCurrentIndex(0);
        dialog.reject();
    });
    EXPECT_FALSE(accepted);
    EXPECT_EQ(sides, (QStringList{"Printer default", "One-sided"}));
    EXPECT_EQ(setup.feed, before.feed);
    EXPECT_EQ(setup.layout, before.layout);
}

// The paper sizes are the report's own first, then the ones the printer's driver offers, each once;
// a printer that names none (a raw queue, a print server that does not answer) offers the usual four.
TEST(PrinterSetupDialog, OffersTheReportsPaperThenThePrintersEachOnce)
{
    struct Case {
        const char *name;
        QList<QPageSize> papers;
        QStringList offered;
    };
    const QPageSize label(QSizeF(70, 50), QPageSize::Millimeter, QString(), QPageSize::ExactMatch);
    const QPageSize roll(QSizeF(80, 200), QPageSize::Millimeter, QStringLiteral("Roll"), QPageSize::ExactMatch);
    const Case cases[] = {
        {"the driver's sizes", {roll, label, QPageSize(QPageSize::A6)},
         {"70 x 50 mm", "80 x 200 mm", "A6 (105 x 148 mm)"}},
        {"none named", {}, {"70 x 50 mm", "A4 (210 x 297 mm)", "A5 (148 x 210 mm)", "Letter / ANSI A (215.9 x 279.4 mm)",
                            "Legal (215.9 x 355.6 mm)"}},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        PrinterSetup setup = labelSetUp();
        setup.offered.papers = c.papers;
        QStringList offered;
        runAnswered(setup, [&](QDialog &dialog) {
            QComboBox *paper = box(dialog, "paperSize");
            ASSERT_TRUE(paper);
            for (int i = 0; i < paper->count(); ++i)
                offered << paper->itemText(i);
            dialog.reject();
        });
        EXPECT_EQ(offered, c.offered);
    }
}
