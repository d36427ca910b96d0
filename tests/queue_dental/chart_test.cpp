// The tooth chart on its own: what each click on a tooth box or a centre box does to the tooth's
// conditions, labels, fills and marks, where a click lands, what a missing tooth refuses, and how a
// stored tooth row is drawn again.
#include "platform/apperror.h"
#include "queue_dental/rawatjalan/odontochart.h"
#include "queue_dental/rawatjalan/odontogeometry.h"

#include <gtest/gtest.h>

#include <ostream>

using namespace tallyhost;
using namespace tallyhost::queue_dental;

namespace {

// The flags that are "Y", by name, for readable failures.
QStringList setFlags(const StatusGigi &r)
{
    QStringList names;
    // The names come out in the order of allFlags(), not in the order the conditions were set. The
    // tests that compare a joined string or a whole list rely on that.
    for (Flag f : allFlags())
        if (r.has(f))
            names << flagName(f);
    return names;
}

std::string show(const QStringList &names)
{
    return names.join(QLatin1Char(',')).toStdString();
}

// Selects the action first, since the click applies whichever action is current, and leaves it
// selected afterwards. The point is measured from the tooth box's own corner. The click's result
// is dropped, so tests about refusal call the chart directly.
void click(OdontoChart &chart, int tooth, int action, QPointF point, Qt::MouseButton button = Qt::LeftButton)
{
    chart.setAksi(action);
    chart.clickToothBox(tooth, button, point);
}

// The centre box is a single surface, so this click carries no point.
void clickCentre(OdontoChart &chart, int tooth, int action, Qt::MouseButton button = Qt::LeftButton)
{
    chart.setAksi(action);
    chart.clickCentreBox(tooth, button);
}

// TheReplayPointsFallInsideTheirSurfacesOfEveryTooth checks that these points hit the left and top
// surfaces of each tooth, so the tests below can use them with whichever tooth they like.
const QPointF kLeft = geometry::surfacePointLeft();
const QPointF kTop = geometry::surfacePointTop();

} // namespace

// With its corner at 111,100 and a side of 255, tooth 11's centre box ends at 366 across and 355
// down. A point exactly on an edge belongs to no surface: 110 across is the left and 111 is
// nothing, 366 is nothing and 367 is the right.
TEST(ChartSurfaces, AClickFindsItsSideSurfaceInsideTheStrictBoundsOnly)
{
    // Tooth 11: centre box at 111,100, 255 square, in a tooth box whose inside is 480 square.
    struct Case {
        int tooth;
        QPointF point;
        std::optional<Surface> surface;
        const char *what;
    };
    const std::optional<Surface> none;
    // The corner rows settle which side wins where two could claim a point. The right column takes
    // both of its corners, while on the left the corners go to the top and the bottom, so the left
    // surface is confined to the height of the centre box.
    const Case cases[] = {
        {11, {1, 200}, Surface::Kiri, "left, just inside the box's left edge"},
        {11, {0, 200}, none, "left, on the box's left edge"},
        {11, {110, 200}, Surface::Kiri, "left, just left of the centre box"},
        {11, {111, 200}, none, "left, on the centre box's left edge"},
        {11, {50, 101}, Surface::Kiri, "left, just below the centre box's top"},
        {11, {50, 354}, Surface::Kiri, "left, just above the centre box's bottom"},
        {11, {50, 355}, none, "left column on the centre box's bottom line"},
        {11, {367, 200}, Surface::Kanan, "right, just right of the centre box"},
        {11, {366, 200}, none, "right, on the centre box's right edge"},
        {11, {479, 200}, Surface::Kanan, "right, just inside the box's right edge"},
        {11, {480, 200}, none, "right, on the box's right edge"},
        {11, {200, 1}, Surface::Atas, "top, just inside the box's top"},
        {11, {200, 0}, none, "top, on the box's top"},
        {11, {200, 99}, Surface::Atas, "top, just above the centre box"},
        {11, {200, 100}, none, "top, on the centre box's top edge"},
        {11, {200, 356}, Surface::Bawah, "bottom, just below the centre box"},
        {11, {200, 355}, none, "bottom, on the centre box's bottom edge"},
        {11, {200, 479}, Surface::Bawah, "bottom, just inside the box's bottom"},
        {11, {200, 480}, none, "bottom, on the box's bottom edge"},
        {11, {400, 50}, Surface::Kanan, "the top-right corner counts as the right"},
        {11, {50, 50}, Surface::Atas, "the top-left corner counts as the top"},
        {11, {50, 400}, Surface::Bawah, "the bottom-left corner counts as the bottom"},
        {11, {400, 400}, Surface::Kanan, "the bottom-right corner counts as the right"},
        {11, {200, 200}, none, "the centre box itself"},
        {11, {115, 200}, none, "tooth 11's centre box starts at 111"},
        {61, {115, 200}, Surface::Kiri, "tooth 61's centre box starts at 120"},
        {71, {119, 200}, Surface::Kiri, "tooth 71's too"},
        {71, {120, 200}, none, "on tooth 71's centre box edge"},
    };
    // The lookup needs no chart object: the answer depends on the tooth number and the point
    // alone.
    for (const Case &c : cases)
        EXPECT_EQ(OdontoChart::sideSurfaceAt(c.tooth, c.point), c.surface) << c.what;
}

// The centre box does not start at the same place in every tooth: at 111 in tooth 11 but at 120 in
// teeth 61 and 71. One shared point per side therefore has to suit all of them; a left point at
// 115 would work for tooth 61 and find nothing on tooth 11.
TEST(ChartSurfaces, TheReplayPointsFallInsideTheirSurfacesOfEveryTooth)
{
    for (int tooth : geometry::toothNumbers()) {
        EXPECT_EQ(OdontoChart::sideSurfaceAt(tooth, geometry::surfacePointLeft()), Surface::Kiri) << tooth;
        EXPECT_EQ(OdontoChart::sideSurfaceAt(tooth, geometry::surfacePointRight()), Surface::Kanan) << tooth;
        EXPECT_EQ(OdontoChart::sideSurfaceAt(tooth, geometry::surfacePointTop()), Surface::Atas) << tooth;
        EXPECT_EQ(OdontoChart::sideSurfaceAt(tooth, geometry::surfacePointBottom()), Surface::Bawah) << tooth;
    }
}

TEST(ChartSurfaces, ARightButtonClickFillsNothingButStillTogglesALabel)
{
    OdontoChart chart;
    click(chart, 11, aksi::Karies, kLeft, Qt::RightButton);
    EXPECT_FALSE(chart.DataGigi(11).has(Flag::karieskiri));
    // An empty optional means the surface has not been painted. That differs from a surface whose
    // material was cleared, which holds white.
    EXPECT_FALSE(chart.view(11).fill(Surface::Kiri).has_value());
    // The tooth counts as touched even though the click filled nothing.
    EXPECT_TRUE(chart.DataGigi(11).touched);

    clickCentre(chart, 11, aksi::TambalanLogam, Qt::RightButton);
    EXPECT_FALSE(chart.DataGigi(11).has(Flag::tambalanlogamdepan));
    EXPECT_FALSE(chart.view(11).centreColour.has_value());

    // The label action ignores which button was used, unlike the two material actions above.
    click(chart, 11, aksi::BelumErupsi, kLeft, Qt::RightButton);
    EXPECT_TRUE(chart.DataGigi(11).has(Flag::belumerupsi));
    EXPECT_EQ(chart.view(11).mainLabel.caption, QStringLiteral("UE"));
}

TEST(ChartHitTest, APointOfTheChartAreaLandsOnAToothBoxItsCentreOrNothing)
{
    OdontoChart chart;
    const QPointF t11 = geometry::toothOrigin(11); // 5160, 240
    // Stops the test at once if the layout moves, because the gaps named in the rows below depend
    // on where this tooth stands.
    ASSERT_EQ(t11, QPointF(5160, 240));
    struct Case {
        QPointF point;
        ChartHit::Part part;
        int tooth;
    };
    // The offsets 494 and 495 show that a tooth box takes hits over 495 units, more than the 480
    // inside it where side surfaces are found. The centre box includes its first edge, 111,100,
    // but not its far one at 366. A point can therefore land on a tooth box here and still have no
    // side surface.
    const Case cases[] = {
        {t11 + QPointF(10, 10), ChartHit::ToothBox, 11},
        {t11 + QPointF(111, 100), ChartHit::CentreBox, 11},
        {t11 + QPointF(365, 354), ChartHit::CentreBox, 11},
        {t11 + QPointF(366, 200), ChartHit::ToothBox, 11},
        {t11 + QPointF(494, 494), ChartHit::ToothBox, 11},
        {t11 + QPointF(495, 200), ChartHit::None, 0}, // between 11 and 21
        {t11 - QPointF(1, 0), ChartHit::None, 0},      // between 12 and 11
        {geometry::toothOrigin(85) + QPointF(200, 200), ChartHit::CentreBox, 85},
        {geometry::toothOrigin(38) + QPointF(20, 20), ChartHit::ToothBox, 38},
        {QPointF(100, 100), ChartHit::None, 0},
    };
    for (const Case &c : cases) {
        const ChartHit hit = chart.hitTest(c.point);
        EXPECT_EQ(hit.part, c.part) << c.point.x() << "," << c.point.y();
        EXPECT_EQ(hit.tooth, c.tooth) << c.point.x() << "," << c.point.y();
    }
    // The hit also carries the point relative to the tooth's origin, which is the form
    // clickToothBox takes.
    EXPECT_EQ(chart.hitTest(t11 + QPointF(30, 40)).local, QPointF(30, 40));
}

// Each case starts from an empty chart and plays its clicks on tooth 11. A different material
// takes the place of the one before it, and the same material again clears the surface without
// restoring an earlier one.
TEST(ChartMaterials, OneMaterialPerSurfaceAndASecondClickClearsIt)
{
    struct Step {
        int action;
        bool centre;
    };
    struct Case {
        const char *what;
        QList<Step> steps;
        Surface surface;
        std::optional<Material> material; // the one left; none: every material of the surface cleared
        QColor shown;
    };
    const Case cases[] = {
        {"caries twice on the left", {{aksi::Karies, false}, {aksi::Karies, false}}, Surface::Kiri, std::nullopt,
         QColor(255, 255, 255)},
        {"metal filling replaces caries", {{aksi::Karies, false}, {aksi::TambalanLogam, false}}, Surface::Kiri,
         Material::TambalanLogam, QColor(255, 0, 255)},
        {"metal crown replaces the filling",
         {{aksi::Karies, false}, {aksi::TambalanLogam, false}, {aksi::MahkotaLogam, false}}, Surface::Kiri,
         Material::MahkotaLogam, QColor(0, 128, 0)},
        {"clearing the crown brings nothing back",
         {{aksi::TambalanLogam, false}, {aksi::MahkotaLogam, false}, {aksi::MahkotaLogam, false}}, Surface::Kiri,
         std::nullopt, QColor(255, 255, 255)},
        {"non-metal filling on the top", {{aksi::TambalanNonLogam, false}}, Surface::Atas, Material::TambalanNonLogam,
         QColor(255, 128, 0)},
        {"centre: caries then non-metal crown", {{aksi::Karies, true}, {aksi::MahkotaNonLogam, true}}, Surface::Depan,
         Material::MahkotaNonLogam, QColor(0, 255, 255)},
        {"centre: a filling twice", {{aksi::TambalanLogam, true}, {aksi::TambalanLogam, true}}, Surface::Depan,
         std::nullopt, QColor(255, 255, 255)},
    };
    for (const Case &c : cases) {
        OdontoChart chart;
        // Only the steps on the tooth box use this point. For the centre cases it is set to the
        // left point and ignored.
        const QPointF point = c.surface == Surface::Atas ? kTop : kLeft;
        for (const Step &s : c.steps) {
            if (s.centre)
                clickCentre(chart, 11, s.action);
            else
                click(chart, 11, s.action, point);
        }
        const StatusGigi &r = chart.DataGigi(11);
        // Walks the materials by number, which relies on the enumerators running from 0 without
        // gaps. When the case expects no material, the comparison is false for each of them, so
        // each flag must be off.
        for (int m = 0; m < kMaterialCount; ++m)
            EXPECT_EQ(r.has(materialFlag(Material(m), c.surface)), c.material == Material(m))
                << c.what << ": " << flagName(materialFlag(Material(m), c.surface)).toStdString();
        // The centre's colour is kept apart from the side fills, so it has to be read from its own
        // member.
        const std::optional<QColor> shown =
            c.surface == Surface::Depan ? chart.view(11).centreColour : chart.view(11).fill(c.surface);
        // An empty optional does not equal a colour, so a cleared surface must really have been
        // painted white and not just left unset.
        EXPECT_EQ(shown, c.shown) << c.what;
        // The other surfaces are untouched by it.
        EXPECT_FALSE(chart.view(11).fill(Surface::Bawah).has_value()) << c.what;
    }
}

TEST(ChartMaterials, TheLegendDefinesTheColourAtTheMomentOfTheClick)
{
    OdontoChart chart;
    Legend legend;
    // The caries colour is grey, 128,128,128, in the other tests. An odd value here proves that
    // the fill comes from the legend handed to the chart. The array is indexed by the material's
    // enumerator.
    legend.materialColours.at(size_t(Material::Karies)) = QColor(1, 2, 3);
    chart.setLegend(legend);
    click(chart, 11, aksi::Karies, kLeft);
    EXPECT_EQ(chart.view(11).fill(Surface::Kiri), QColor(1, 2, 3));
}

TEST(ChartMarks, MarksFollowTheirFlagsAndAreDrawnAgainInOrder)
{
    OdontoChart chart;
    clickCentre(chart, 11, aksi::Jembatan);
    clickCentre(chart, 11, aksi::GigiTiruanLepas);
    clickCentre(chart, 11, aksi::NonVital);
    // The three marks stand in the order in which they were clicked.
    EXPECT_EQ(chart.view(11).marks, (QList<Mark>{Mark::Jembatan, Mark::GigiTiruanLepas, Mark::NonVital}));

    // Clearing the non-vital mark keeps the bridge and the denture line.
    clickCentre(chart, 11, aksi::NonVital);
    EXPECT_EQ(chart.view(11).marks, (QList<Mark>{Mark::Jembatan, Mark::GigiTiruanLepas}));
    EXPECT_FALSE(chart.DataGigi(11).has(Flag::nonvital));

    // A centre material keeps the marks: drawn again on the new colour, in their fixed order.
    clickCentre(chart, 11, aksi::SisaAkar);
    clickCentre(chart, 11, aksi::Karies);
    EXPECT_EQ(chart.view(11).centreColour, QColor(128, 128, 128));
    // The root remnant was clicked after the other two had been placed and yet comes first, so the
    // redraw caused by the centre colour follows its own order and not that of the clicks.
    EXPECT_EQ(chart.view(11).marks, (QList<Mark>{Mark::SisaAkar, Mark::Jembatan, Mark::GigiTiruanLepas}));

    // A tooth-box click with a mark action acts on the centre.
    click(chart, 12, aksi::SisaAkar, kLeft);
    EXPECT_TRUE(chart.DataGigi(12).has(Flag::sisaakar));
    EXPECT_EQ(chart.view(12).marks, QList<Mark>{Mark::SisaAkar});
}

TEST(ChartMissing, AMissingToothRefusesEveryActionButNormalAndMissing)
{
    // Each action is tried on both boxes with a fresh chart, so that no action can affect the next
    // one's result.
    for (bool onCentre : {false, true}) {
        for (int action = 0; action < aksi::Count; ++action) {
            OdontoChart chart;
            clickCentre(chart, 36, aksi::GigiHilang);
            // Copies, not references, because the comparison after the click needs the state from
            // before it.
            const StatusGigi before = chart.DataGigi(36);
            const ToothView viewBefore = chart.view(36);
            chart.setAksi(action);
            // Called directly and not through the helpers, because the result of the click is what
            // is being checked.
            const ClickResult result = onCentre ? chart.clickCentreBox(36, Qt::LeftButton)
                                                : chart.clickToothBox(36, Qt::LeftButton, kLeft);
            const bool allowed = action == aksi::Normal || action == aksi::GigiHilang;
            EXPECT_EQ(result, allowed ? ClickResult::Taken : ClickResult::Refused)
                << aksi::caption(action).toStdString() << (onCentre ? " on the centre" : " on the box");
            EXPECT_TRUE(chart.DataGigi(36).touched);
            // Marking a missing tooth as missing again takes the cross away, so this is the one
            // action that may change the tooth.
            if (action == aksi::GigiHilang) {
                EXPECT_FALSE(chart.DataGigi(36).has(Flag::gigihilang));
                EXPECT_TRUE(chart.view(36).marks.isEmpty());
            } else {
                // The normal action comes through here along with the refused ones: it is taken,
                // but it changes no condition, mark, label or fill.
                EXPECT_EQ(setFlags(chart.DataGigi(36)), setFlags(before)) << aksi::caption(action).toStdString();
                EXPECT_EQ(chart.view(36).marks, viewBefore.marks);
                EXPECT_EQ(chart.view(36).mainLabel.caption, viewBefore.mainLabel.caption);
                EXPECT_EQ(chart.view(36).fill(Surface::Kiri), viewBefore.fill(Surface::Kiri));
            }
        }
    }
}

TEST(ChartMissing, NormalOnlyTouchesATooth)
{
    OdontoChart chart;
    click(chart, 18, aksi::Normal, kLeft);
    clickCentre(chart, 11, aksi::Normal);
    EXPECT_TRUE(chart.DataGigi(18).touched);
    EXPECT_TRUE(setFlags(chart.DataGigi(18)).isEmpty());
    // Tooth 11 is listed first although 18 was clicked first, so the list does not follow the
    // order of the clicks.
    EXPECT_EQ(chart.touchedTeeth(), (QList<int>{11, 18}));
}

TEST(ChartLabels, LabelsAreStateOfTheirOwnAndDivergeFromTheFlags)
{
    OdontoChart chart;
    click(chart, 21, aksi::BelumErupsi, kLeft);
    click(chart, 21, aksi::ErupsiSebagian, kLeft);
    EXPECT_EQ(show(setFlags(chart.DataGigi(21))), "belumerupsi,erupsisebagian");
    // Both eruption conditions write to the same label, so it shows the later one while both flags
    // stay set.
    EXPECT_EQ(chart.view(21).mainLabel.caption, QStringLiteral("PE"));
    EXPECT_EQ(chart.view(21).mainLabel.colour, QColor(0, 0, 255));

    // Clearing "PE" empties the shared label although the tooth is still unerupted.
    click(chart, 21, aksi::ErupsiSebagian, kLeft);
    EXPECT_EQ(show(setFlags(chart.DataGigi(21))), "belumerupsi");
    EXPECT_TRUE(chart.view(21).mainLabel.caption.isEmpty());

    // Calculus by the tooth box takes the anomaly label from "A"; cleared by the centre box, the flag
    // goes and the main label empties, but the anomaly label keeps its "~".
    click(chart, 22, aksi::AnomaliBentuk, kLeft);
    EXPECT_EQ(chart.view(22).anomalyLabel.caption, QStringLiteral("A"));
    click(chart, 22, aksi::Calculus, kLeft);
    EXPECT_EQ(chart.view(22).anomalyLabel.caption, QStringLiteral("~"));
    EXPECT_EQ(chart.view(22).anomalyLabel.pointSize, 18);
    EXPECT_TRUE(chart.DataGigi(22).has(Flag::anomalibentuk));
    EXPECT_TRUE(chart.DataGigi(22).has(Flag::calculus));
    clickCentre(chart, 22, aksi::Calculus);
    EXPECT_FALSE(chart.DataGigi(22).has(Flag::calculus));
    EXPECT_TRUE(chart.view(22).mainLabel.caption.isEmpty());
    // Emptying the label also brings its size back from the 18 used for "~" to the usual 8.
    EXPECT_EQ(chart.view(22).mainLabel.pointSize, 8);
    EXPECT_EQ(chart.view(22).anomalyLabel.caption, QStringLiteral("~"));

    // Calculus by the centre box shows in the main label, large.
    clickCentre(chart, 23, aksi::Calculus);
    EXPECT_EQ(chart.view(23).mainLabel.caption, QStringLiteral("~"));
    EXPECT_EQ(chart.view(23).mainLabel.pointSize, 18);
    EXPECT_TRUE(chart.view(23).anomalyLabel.caption.isEmpty());
    // An eruption label afterwards is set back to the small size.
    click(chart, 23, aksi::BelumErupsi, kLeft);
    EXPECT_EQ(chart.view(23).mainLabel.caption, QStringLiteral("UE"));
    EXPECT_EQ(chart.view(23).mainLabel.pointSize, 8);
}

TEST(ChartHiding, TheCheckBoxHidesAndShowsTouchedMissingTeeth)
{
    OdontoChart chart;
    clickCentre(chart, 46, aksi::GigiHilang);
    // Marking a tooth missing does not hide it by itself; the check box decides that.
    EXPECT_FALSE(chart.view(46).hidden);

    // Applies at once to teeth that were already marked, not only to later clicks.
    chart.setHideMissing(true);
    EXPECT_TRUE(chart.view(46).hidden);
    // A hidden tooth cannot be clicked: the chart area finds nothing there.
    EXPECT_EQ(chart.hitTest(geometry::toothOrigin(46) + QPointF(200, 200)).part, ChartHit::None);

    // With the box checked, a tooth marked missing hides at once.
    clickCentre(chart, 47, aksi::GigiHilang);
    EXPECT_TRUE(chart.view(47).hidden);
    EXPECT_FALSE(chart.view(45).hidden);

    chart.setHideMissing(false);
    // Hiding affected only the display: both teeth come back, and tooth 46 can be hit again.
    EXPECT_FALSE(chart.view(46).hidden);
    EXPECT_FALSE(chart.view(47).hidden);
    EXPECT_EQ(chart.hitTest(geometry::toothOrigin(46) + QPointF(200, 200)).tooth, 46);
}

TEST(ChartRecords, EightySixRecordsAndNothingOutsideThem)
{
    OdontoChart chart;
    // Records run from 0 to 85, and reading any index outside that range throws an AppError
    // instead of returning an empty record.
    EXPECT_NO_THROW(chart.DataGigi(0));
    EXPECT_NO_THROW(chart.DataGigi(85));
    EXPECT_THROW(chart.DataGigi(-1), AppError);
    EXPECT_THROW(chart.DataGigi(86), AppError);
    EXPECT_THROW(chart.setAksi(15), AppError);
    EXPECT_THROW(chart.setAksi(-1), AppError);
    // Indexes that are no tooth number exist but no click changes them.
    chart.setAksi(aksi::Karies);
    // The selected action is valid at this point, so the exception can only come from the tooth
    // number.
    EXPECT_THROW(chart.clickCentreBox(19, Qt::LeftButton), AppError);
    EXPECT_THROW(chart.clickToothBox(0, Qt::LeftButton, kLeft), AppError);
    EXPECT_FALSE(chart.DataGigi(19).touched);
    // These are the 32 permanent teeth, 11 to 48, and the 20 milk teeth, 51 to 85. The other 34 of
    // the 86 records belong to no tooth.
    EXPECT_EQ(geometry::toothNumbers().size(), 52);

    clickCentre(chart, 11, aksi::GigiHilang);
    click(chart, 12, aksi::Karies, kLeft);
    chart.ResetChart();
    EXPECT_TRUE(chart.touchedTeeth().isEmpty());
    EXPECT_TRUE(chart.view(11).marks.isEmpty());
    // After a reset the fill is empty again, as on a new chart, and not white as it is after a
    // material is cleared by a second click.
    EXPECT_FALSE(chart.view(12).fill(Surface::Kiri).has_value());
}

TEST(ChartReplay, EachStoredConditionAloneIsDrawnAgainAsItself)
{
    // With a single stored flag on a fresh chart, the full list of set flags must be exactly that
    // one, which also proves that replaying a condition does not set another along with it.
    for (Flag flag : allFlags()) {
        OdontoChart chart;
        StatusGigi stored;
        stored.flags.at(size_t(flag)) = true;
        chart.replayTooth(27, stored);
        EXPECT_EQ(setFlags(chart.DataGigi(27)), QStringList{flagName(flag)});
        EXPECT_TRUE(chart.DataGigi(27).touched);
    }
}

// A tooth marked missing refuses caries clicks, so a replay that clicked the cross first would
// lose both fills.
TEST(ChartReplay, CariesIsReplayedBeforeTheMissingCross)
{
    OdontoChart chart;
    StatusGigi stored;
    stored.flags.at(size_t(Flag::gigihilang)) = true;
    stored.flags.at(size_t(Flag::karieskiri)) = true;
    stored.flags.at(size_t(Flag::kariesatas)) = true;
    chart.replayTooth(16, stored);
    // The caries flags are named first although the missing flag was stored first, because the
    // string follows the order of the flags.
    EXPECT_EQ(show(setFlags(chart.DataGigi(16))), "karieskiri,kariesatas,gigihilang");
    EXPECT_EQ(chart.view(16).fill(Surface::Kiri), QColor(128, 128, 128));
    EXPECT_EQ(chart.view(16).fill(Surface::Atas), QColor(128, 128, 128));
    EXPECT_EQ(chart.view(16).marks, QList<Mark>{Mark::GigiHilang});
}

// By hand, neither a bridge nor a denture can be added once the tooth is marked missing. A stored
// row may still hold all three, and replaying it must not drop any of them.
TEST(ChartReplay, AMissingToothKeepsItsBridgeAndDenture)
{
    OdontoChart chart;
    StatusGigi stored;
    stored.flags.at(size_t(Flag::gigihilang)) = true;
    stored.flags.at(size_t(Flag::jembatan)) = true;
    stored.flags.at(size_t(Flag::gigitiruanlepas)) = true;
    chart.replayTooth(36, stored);
    EXPECT_EQ(show(setFlags(chart.DataGigi(36))), "gigihilang,jembatan,gigitiruanlepas");
    EXPECT_EQ(chart.view(36).marks, (QList<Mark>{Mark::GigiHilang, Mark::Jembatan, Mark::GigiTiruanLepas}));
    // The user still cannot add to a missing tooth.
    chart.setAksi(aksi::NonVital);
    EXPECT_EQ(chart.clickCentreBox(36, Qt::LeftButton), ClickResult::Refused);
}

TEST(ChartReplay, AWholeStoredToothComesBackFlagForFlag)
{
    OdontoChart chart;
    StatusGigi stored;
    // The five surfaces carry four materials between them, and the four sides each have a
    // different one, so a fill replayed on the wrong side shows up as a wrong colour. Both pairs
    // of conditions that compete for a label are included as well.
    for (Flag f : {Flag::belumerupsi, Flag::erupsisebagian, Flag::anomalibentuk, Flag::calculus, Flag::kariesdepan,
                   Flag::tambalanlogamkiri, Flag::tambalannonlogamkanan, Flag::mahkotalogamatas,
                   Flag::mahkotanonlogambawah, Flag::nonvital, Flag::sisaakar, Flag::jembatan})
        stored.flags.at(size_t(f)) = true;
    chart.replayTooth(44, stored);
    EXPECT_EQ(setFlags(chart.DataGigi(44)), setFlags(stored));
    const ToothView &v = chart.view(44);
    // Both eruption flags are set but the label has room for one, and the replay must end on the
    // partial one.
    EXPECT_EQ(v.mainLabel.caption, QStringLiteral("PE"));
    // Calculus likewise has the last word over the anomaly's "A", as it does when clicked on the
    // tooth box after it.
    EXPECT_EQ(v.anomalyLabel.caption, QStringLiteral("~"));
    EXPECT_EQ(v.centreColour, QColor(128, 128, 128));
    EXPECT_EQ(v.fill(Surface::Kiri), QColor(255, 0, 255));
    EXPECT_EQ(v.fill(Surface::Kanan), QColor(255, 128, 0));
    EXPECT_EQ(v.fill(Surface::Atas), QColor(0, 128, 0));
    EXPECT_EQ(v.fill(Surface::Bawah), QColor(0, 255, 255));
    EXPECT_EQ(v.marks, (QList<Mark>{Mark::NonVital, Mark::SisaAkar, Mark::Jembatan}));
}
