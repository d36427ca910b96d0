// The options a paged job carries: its paper, orientation, no scaling, and the set-up's feed.
#include "platform/joboptions.h"

#include <gtest/gtest.h>

using namespace tallyhost;
using printing::JobOption;
using printing::JobOptions;
using printing::PaperFeed;
using printing::Sides;

namespace {

QPageLayout paper(const QPageSize &size, QPageLayout::Orientation orientation = QPageLayout::Portrait)
{
    return QPageLayout(size, orientation, QMarginsF(10, 10, 10, 10), QPageLayout::Millimeter);
}

QPageSize millimetres(double width, double height)
{
    return QPageSize(QSizeF(width, height), QPageSize::Millimeter, QString(), QPageSize::ExactMatch);
}

QByteArray valueOf(const JobOptions &options, const QByteArray &name)
{
    for (const JobOption &option : options)
        if (option.name == name)
            return option.value;
    return "(none)";
}

} // namespace

TEST(JobOptions, EachPaperGoesByItsPwgNameWithItsOrientation)
{
    struct Case {
        QPageLayout layout;
        QByteArray media, orientation;
    };
    const Case cases[] = {
        {paper(QPageSize(QPageSize::A4)), "iso_a4_210x297mm", "3"},
        {paper(QPageSize(QPageSize::A4), QPageLayout::Landscape), "iso_a4_210x297mm", "4"},
        {paper(QPageSize(QPageSize::A5), QPageLayout::Landscape), "iso_a5_148x210mm", "4"},
        {paper(QPageSize(QPageSize::Letter)), "na_letter_8.5x11in", "3"},
        {paper(millimetres(210, 297)), "iso_a4_210x297mm", "3"},   // a design's own A4
        {paper(millimetres(70, 50)), "custom_70x50mm_70x50mm", "3"}, // a label as it leaves the printer
        {paper(millimetres(60, 40)), "custom_60x40mm_60x40mm", "3"},
        {paper(millimetres(80, 200)), "custom_80x200mm_80x200mm", "3"}, // a ticket roll
        {paper(millimetres(54, 85.6), QPageLayout::Landscape), "custom_54x85.6mm_54x85.6mm", "4"}, // a card
        {paper(millimetres(25.4, 152.4), QPageLayout::Landscape), "custom_25.4x152.4mm_25.4x152.4mm", "4"}, // whole inches too
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.media.toStdString());
        const JobOptions options = printing::jobOptions(c.layout, PaperFeed());
        EXPECT_EQ(valueOf(options, "media"), c.media);
        EXPECT_EQ(printing::mediaName(c.layout.pageSize()), c.media);
        EXPECT_EQ(valueOf(options, "orientation-requested"), c.orientation);
        // Printed at its own size: never shrunk to the printer's margins nor grown to its paper.
        EXPECT_EQ(valueOf(options, "print-scaling"), "none");
        EXPECT_EQ(valueOf(options, "fit-to-page"), "false");
        // Nothing chosen, nothing asked: the queue's own source and sides.
        EXPECT_EQ(valueOf(options, "sides"), "(none)");
        EXPECT_EQ(valueOf(options, "media-col"), "(none)");
    }
}

TEST(JobOptions, TheSetUpsSourceAndSidesGoWithThePaper)
{
    struct Case {
        PaperFeed feed;
        QByteArray media, mediaCol, sides;
    };
    const Case cases[] = {
        {{QStringLiteral("tray-2"), Sides::PrinterDefault}, "(none)",
         "{media-size={x-dimension=21000 y-dimension=29700} media-source=tray-2}", "(none)"},
        {{QStringLiteral("manual"), Sides::TwoSidedLongEdge}, "(none)",
         "{media-size={x-dimension=21000 y-dimension=29700} media-source=manual}", "two-sided-long-edge"},
        {{QString(), Sides::TwoSidedShortEdge}, "iso_a4_210x297mm", "(none)", "two-sided-short-edge"},
        {{QString(), Sides::OneSided}, "iso_a4_210x297mm", "(none)", "one-sided"},
        // A source that is no keyword could carry other members into the collection: it is left out.
        {{QStringLiteral("tray-2} media-type=photo {"), Sides::PrinterDefault}, "iso_a4_210x297mm", "(none)", "(none)"},
        {{QStringLiteral("baki 2"), Sides::PrinterDefault}, "iso_a4_210x297mm", "(none)", "(none)"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.feed.source.toStdString());
        const JobOptions options = printing::jobOptions(paper(QPageSize(QPageSize::A4)), c.feed);
        EXPECT_EQ(valueOf(options, "media"), c.media);
        EXPECT_EQ(valueOf(options, "media-col"), c.mediaCol);
        EXPECT_EQ(valueOf(options, "sides"), c.sides);
        EXPECT_EQ(valueOf(options, "orientation-requested"), "3");
    }
    const JobOptions label = printing::jobOptions(paper(millimetres(70, 50)), {QStringLiteral("roll"), Sides::PrinterDefault});
    EXPECT_EQ(valueOf(label, "media-col"), "{media-size={x-dimension=7000 y-dimension=5000} media-source=roll}");
}
