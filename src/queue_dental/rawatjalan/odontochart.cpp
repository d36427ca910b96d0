/*
 * Keeps each tooth's condition flags together with what is drawn for it, and changes both through
 * clicks that toggle the current action. setAksi chooses the action, hitTest turns a chart point
 * into a tooth and one of its boxes, and clickToothBox or clickCentreBox then updates the record's
 * flags and the view's labels, fills and marks. The centre's marks can be rebuilt from the flags
 * at any time, while labels and fills are written only as they are toggled. A stored chart comes
 * back by replaying its flags as clicks, which needs teeth that ResetChart has cleared.
 */
#include "queue_dental/rawatjalan/odontochart.h"

#include "platform/apperror.h"
#include "queue_dental/rawatjalan/odontogeometry.h"

namespace tallyhost::queue_dental {

namespace {

// Indexed by the flag's number, so the order must match the Flag enum. The five names of a
// material stand together in surface order, as materialFlag relies on.
const char *const kFlagNames[kFlagCount] = {
    "belumerupsi", "erupsisebagian", "anomalibentuk", "calculus",
    "kariesdepan", "karieskiri", "karieskanan", "kariesatas", "kariesbawah",
    "nonvital",
    "tambalanlogamdepan", "tambalanlogamkiri", "tambalanlogamkanan", "tambalanlogamatas", "tambalanlogambawah",
    "tambalannonlogamdepan", "tambalannonlogamkiri", "tambalannonlogamkanan", "tambalannonlogamatas",
    "tambalannonlogambawah",
    "mahkotalogamdepan", "mahkotalogamkiri", "mahkotalogamkanan", "mahkotalogamatas", "mahkotalogambawah",
    "mahkotanonlogamdepan", "mahkotanonlogamkiri", "mahkotanonlogamkanan", "mahkotanonlogamatas",
    "mahkotanonlogambawah",
    "sisaakar",
    "gigihilang", "jembatan", "gigitiruanlepas",
};

// The first flag of each material's five surfaces (depan, kiri, kanan, atas, bawah).
constexpr Flag kMaterialBase[kMaterialCount] = {Flag::kariesdepan, Flag::tambalanlogamdepan,
                                                Flag::tambalannonlogamdepan, Flag::mahkotalogamdepan,
                                                Flag::mahkotanonlogamdepan};

// Pairs each mark with its flag, for lookups by markFlag. The order here is also the order in
// which redrawCentreMarks puts the marks back.
constexpr std::pair<Flag, Mark> kMarkFlags[] = {
    {Flag::nonvital, Mark::NonVital},   {Flag::sisaakar, Mark::SisaAkar},
    {Flag::gigihilang, Mark::GigiHilang}, {Flag::jembatan, Mark::Jembatan},
    {Flag::gigitiruanlepas, Mark::GigiTiruanLepas},
};

// How each stored condition is drawn again: the action, and where its click goes (the centre box, or
// the tooth box at a point; the point matters only for the side surfaces).
struct ReplayStep {
    Flag flag;
    int action;
    bool centre;
    QPointF point;
};

// Builds the steps in the order of the flag names. Order counts where two conditions write to the
// same label: Erupsi Sebagian comes after Belum Erupsi, so its caption is the one left when both
// are stored.
QList<ReplayStep> replaySteps()
{
    using namespace geometry;
    QList<ReplayStep> steps = {
        {Flag::belumerupsi, aksi::BelumErupsi, false, surfacePointLeft()},
        {Flag::erupsisebagian, aksi::ErupsiSebagian, false, surfacePointLeft()},
        {Flag::anomalibentuk, aksi::AnomaliBentuk, false, surfacePointLeft()},
        {Flag::calculus, aksi::Calculus, false, surfacePointLeft()},
    };
    const QPointF sides[kSideCount] = {surfacePointLeft(), surfacePointRight(), surfacePointTop(),
                                       surfacePointBottom()};
    // Adds five steps for one material: the front surface as a centre click, then the four sides
    // as tooth box clicks. The sides array must keep the order Kiri, Kanan, Atas, Bawah, because s
    // + 1 is taken as the surface.
    auto material = [&](Material m, int action) {
        steps.append({materialFlag(m, Surface::Depan), action, true, {}});
        for (int s = 0; s < kSideCount; ++s)
            steps.append({materialFlag(m, Surface(s + 1)), action, false, sides[s]});
    };
    material(Material::Karies, aksi::Karies);
    steps.append({Flag::nonvital, aksi::NonVital, true, {}});
    material(Material::TambalanLogam, aksi::TambalanLogam);
    material(Material::TambalanNonLogam, aksi::TambalanNonLogam);
    material(Material::MahkotaLogam, aksi::MahkotaLogam);
    material(Material::MahkotaNonLogam, aksi::MahkotaNonLogam);
    steps.append({Flag::sisaakar, aksi::SisaAkar, true, {}});
    steps.append({Flag::gigihilang, aksi::GigiHilang, true, {}});
    steps.append({Flag::jembatan, aksi::Jembatan, true, {}});
    steps.append({Flag::gigitiruanlepas, aksi::GigiTiruanLepas, true, {}});
    return steps;
}

constexpr double kLabelSize = 8;
constexpr double kCalculusSize = 18;

} // namespace

QString flagName(Flag flag)
{
    return QString::fromLatin1(kFlagNames[int(flag)]);
}

const QList<Flag> &allFlags()
{
    static const QList<Flag> flags = [] {
        QList<Flag> f;
        for (int i = 0; i < kFlagCount; ++i)
            f << Flag(i);
        return f;
    }();
    return flags;
}

// Adds the surface's number to the material's first flag. By the positions in kFlagNames,
// TambalanLogam starts at 10 and Kanan is 2, giving 12, tambalanlogamkanan.
Flag materialFlag(Material material, Surface surface)
{
    return Flag(int(kMaterialBase[int(material)]) + int(surface));
}

// Empty for an action that is no material. The click handlers dereference the result unchecked, so
// a material case added to their switches needs an entry here too.
std::optional<Material> aksi::materialOf(int action)
{
    switch (action) {
    case Karies: return Material::Karies;
    case TambalanLogam: return Material::TambalanLogam;
    case TambalanNonLogam: return Material::TambalanNonLogam;
    case MahkotaLogam: return Material::MahkotaLogam;
    case MahkotaNonLogam: return Material::MahkotaNonLogam;
    default: return std::nullopt;
    }
}

std::optional<Mark> aksi::markOf(int action)
{
    switch (action) {
    case NonVital: return Mark::NonVital;
    case SisaAkar: return Mark::SisaAkar;
    case GigiHilang: return Mark::GigiHilang;
    case Jembatan: return Mark::Jembatan;
    case GigiTiruanLepas: return Mark::GigiTiruanLepas;
    default: return std::nullopt;
    }
}

// Searches the table by mark. The final return is reached only for a mark that has no row in
// kMarkFlags.
Flag markFlag(Mark mark)
{
    for (const auto &[flag, m] : kMarkFlags)
        if (m == mark)
            return flag;
    return Flag::nonvital;
}

QString aksi::caption(int action)
{
    static const char *const captions[Count] = {
        "&Normal",        "Belum Erupsi",     "Erupsi Sebagian", "Anomali Bentuk",     "Karies",
        "Non Vital",      "Tambalan Logam",   "Tambalan Non Logam", "Mahkota Logam",   "Mahkota Non Logam",
        "Sisa Akar",      "Gigi Hilang",      "Jembatan",        "Gigi Tiruan Lepas", "Calculus",
    };
    return action >= 0 && action < Count ? QString::fromLatin1(captions[action]) : QString();
}

OdontoChart::OdontoChart()
{
    ResetChart();
}

// Clears the records and views only; the current action, the legend and the hide setting carry
// over to the next chart.
void OdontoChart::ResetChart()
{
    for (StatusGigi &r : m_records)
        r = StatusGigi();
    for (ToothView &v : m_views)
        v = ToothView();
}

// Accepts any record index, including those that are no tooth number, whereas view and record
// accept tooth numbers only.
const StatusGigi &OdontoChart::DataGigi(int index) const
{
    if (index < 0 || index >= kRecordCount)
        throw AppError(AppError::InvalidArgument, QStringLiteral("tooth index %1 is outside 0 to 85").arg(index));
    return m_records.at(size_t(index));
}

const ToothView &OdontoChart::view(int tooth) const
{
    if (!geometry::isToothNumber(tooth))
        throw AppError(AppError::InvalidArgument, QStringLiteral("%1 is no tooth number").arg(tooth));
    return m_views.at(size_t(tooth));
}

StatusGigi &OdontoChart::record(int tooth)
{
    if (!geometry::isToothNumber(tooth))
        throw AppError(AppError::InvalidArgument, QStringLiteral("%1 is no tooth number").arg(tooth));
    return m_records.at(size_t(tooth));
}

ToothView &OdontoChart::toothView(int tooth)
{
    record(tooth); // checks the number
    return m_views.at(size_t(tooth));
}

void OdontoChart::setAksi(int action)
{
    if (action < 0 || action >= aksi::Count)
        throw AppError(AppError::InvalidArgument, QStringLiteral("action %1 is outside 0 to 14").arg(action));
    m_aksi = action;
}

// Does not check for a tooth number itself; the click handlers call record first, which does.
bool OdontoChart::missing(int tooth) const
{
    return m_records.at(size_t(tooth)).has(Flag::gigihilang);
}

// A refused click still goes through touch, just as a taken one does; only the result tells them
// apart.
ClickResult OdontoChart::refuse(int tooth)
{
    touch(tooth);
    return ClickResult::Refused;
}

// The member pointer selects which of the view's two labels the flag writes to. Switching off
// empties the caption and leaves the colour, which the next switch on overwrites.
void OdontoChart::toggleLabelFlag(int tooth, Flag flag, ToothLabel ToothView::*label, const QString &caption,
                                  const QColor &colour)
{
    bool &f = record(tooth).flags.at(size_t(flag));
    ToothLabel &l = toothView(tooth).*label;
    if (!f) {
        f = true;
        l.caption = caption;
        l.colour = colour;
    } else {
        f = false;
        l.caption.clear();
    }
}

// Applies the current action to the tooth box; point is relative to the box's top left corner and
// matters only for materials. Marks belong to the centre, so their actions are passed on to
// clickCentreBox. Normal changes no condition but is still touched and reported as taken.
ClickResult OdontoChart::clickToothBox(int tooth, Qt::MouseButton button, QPointF point, ClickOrigin origin)
{
    record(tooth);
    // A stored chart is drawn again as it was saved: its conditions are not refused.
    const bool refuses = origin == ClickOrigin::User && missing(tooth);
    ToothView &v = toothView(tooth);
    switch (m_aksi) {
    case aksi::Normal:
        break;
    case aksi::BelumErupsi:
    case aksi::ErupsiSebagian:
        // The main label is shared with Calculus on the centre box, which sets it to 18; without
        // this an eruption caption could appear at that size.
        v.mainLabel.pointSize = kLabelSize;
        if (refuses)
            return refuse(tooth);
        if (m_aksi == aksi::BelumErupsi)
            toggleLabelFlag(tooth, Flag::belumerupsi, &ToothView::mainLabel, m_legend.belumErupsiCaption,
                            m_legend.belumErupsiColour);
        else
            toggleLabelFlag(tooth, Flag::erupsisebagian, &ToothView::mainLabel, m_legend.erupsiSebagianCaption,
                            m_legend.erupsiSebagianColour);
        break;
    case aksi::AnomaliBentuk:
        v.mainLabel.pointSize = kLabelSize;
        if (refuses)
            return refuse(tooth);
        toggleLabelFlag(tooth, Flag::anomalibentuk, &ToothView::anomalyLabel, m_legend.anomaliBentukCaption,
                        m_legend.anomaliBentukColour);
        break;
    case aksi::Karies:
    case aksi::TambalanLogam:
    case aksi::TambalanNonLogam:
    case aksi::MahkotaLogam:
    case aksi::MahkotaNonLogam:
        if (refuses)
            return refuse(tooth);
        fillSideSurface(tooth, *aksi::materialOf(m_aksi), button, point);
        break;
    case aksi::NonVital:
    case aksi::SisaAkar:
    case aksi::Jembatan:
    case aksi::GigiTiruanLepas:
        if (refuses)
            return refuse(tooth);
        clickCentreBox(tooth, button, origin);
        break;
    // Has no refusal check, since a second click on a missing tooth is what clears the condition.
    case aksi::GigiHilang:
        clickCentreBox(tooth, button, origin);
        break;
    case aksi::Calculus: {
        if (refuses)
            return refuse(tooth);
        bool &f = record(tooth).flags.at(size_t(Flag::calculus));
        if (!f) {
            f = true;
            v.anomalyLabel.caption = m_legend.calculusCaption;
            v.anomalyLabel.pointSize = kCalculusSize;
            v.anomalyLabel.colour = m_legend.calculusColour;
        } else {
            f = false;
            v.anomalyLabel.caption.clear();
        }
        break;
    }
    }
    touch(tooth);
    return ClickResult::Taken;
}

// Applies the current action to the centre box: a material fills the front surface and a mark is
// toggled. It checks for refusal itself because it is also called directly, not just from
// clickToothBox.
ClickResult OdontoChart::clickCentreBox(int tooth, Qt::MouseButton button, ClickOrigin origin)
{
    record(tooth);
    const bool refuses = origin == ClickOrigin::User && missing(tooth);
    ToothView &v = toothView(tooth);
    StatusGigi &r = record(tooth);
    switch (m_aksi) {
    case aksi::Normal:
        break;
    // This cannot loop: clickToothBox handles these three actions itself and passes only mark
    // actions back here.
    case aksi::BelumErupsi:
    case aksi::ErupsiSebagian:
    case aksi::AnomaliBentuk:
        // The same toggles and labels as on the tooth box; the point plays no part in them.
        return clickToothBox(tooth, button, QPointF(), origin);
    case aksi::Karies:
    case aksi::TambalanLogam:
    case aksi::TambalanNonLogam:
    case aksi::MahkotaLogam:
    case aksi::MahkotaNonLogam:
        if (refuses)
            return refuse(tooth);
        fillCentreSurface(tooth, *aksi::materialOf(m_aksi), button);
        break;
    case aksi::NonVital:
    case aksi::SisaAkar:
    case aksi::Jembatan:
    case aksi::GigiTiruanLepas: {
        if (refuses)
            return refuse(tooth);
        const Mark mark = *aksi::markOf(m_aksi);
        toggleMark(tooth, markFlag(mark), mark);
        break;
    }
    case aksi::GigiHilang:
        // Never refused: it is how a missing tooth is given back.
        if (!r.has(Flag::gigihilang)) {
            v.marks.append(Mark::GigiHilang);
            r.flags.at(size_t(Flag::gigihilang)) = true;
            // With hiding on, the tooth disappears as soon as it is marked missing. hitTest then
            // finds nothing there, so setHideMissing(false) has to show it again before a click
            // located by hitTest can reach it.
            if (m_hideMissing)
                v.hidden = true;
        } else {
            r.flags.at(size_t(Flag::gigihilang)) = false;
            redrawCentreMarks(tooth);
        }
        break;
    case aksi::Calculus: {
        if (refuses)
            return refuse(tooth);
        bool &f = r.flags.at(size_t(Flag::calculus));
        if (!f) {
            // On the centre box the caption goes to the main label, on the tooth box to the
            // anomaly label; both share the one calculus flag.
            v.mainLabel.pointSize = kCalculusSize;
            v.mainLabel.caption = m_legend.calculusCaption;
            v.mainLabel.colour = m_legend.calculusColour;
            f = true;
        } else {
            v.mainLabel.caption.clear();
            v.mainLabel.pointSize = kLabelSize;
            f = false;
        }
        break;
    }
    }
    touch(tooth);
    return ClickResult::Taken;
}

// A new mark is simply appended, but taking one away rebuilds the list from the flags, so the flag
// must be cleared before the redraw.
void OdontoChart::toggleMark(int tooth, Flag flag, Mark mark)
{
    bool &f = record(tooth).flags.at(size_t(flag));
    if (!f) {
        toothView(tooth).marks.append(mark);
        f = true;
    } else {
        f = false;
        redrawCentreMarks(tooth);
    }
}

// Restores the marks in table order, which can differ from click order: Jembatan followed by
// NonVital is listed that way at first, and as NonVital, Jembatan after a redraw.
void OdontoChart::redrawCentreMarks(int tooth)
{
    const StatusGigi &r = record(tooth);
    ToothView &v = toothView(tooth);
    v.marks.clear();
    for (const auto &[flag, mark] : kMarkFlags)
        if (r.has(flag))
            v.marks.append(mark);
}

void OdontoChart::fillSideSurface(int tooth, Material material, Qt::MouseButton button, QPointF point)
{
    // Other buttons, and points on no side surface, change no flag or fill, yet the caller still
    // reports the click as taken.
    if (button != Qt::LeftButton)
        return;
    const std::optional<Surface> surface = sideSurfaceAt(tooth, point);
    if (!surface)
        return;
    StatusGigi &r = record(tooth);
    // Depan is surface 0 and has no side fill, so Kiri, surface 1, uses slot 0.
    std::optional<QColor> &fill = toothView(tooth).sideFill.at(size_t(*surface) - 1);
    bool &f = r.flags.at(size_t(materialFlag(material, *surface)));
    if (!f) {
        // A surface holds one material at most. Putting TambalanLogam on a left side that has
        // Karies clears karieskiri and then sets tambalanlogamkiri. The loop also clears the
        // clicked flag, so f must be set after it.
        for (int m = 0; m < kMaterialCount; ++m)
            r.flags.at(size_t(materialFlag(Material(m), *surface))) = false;
        f = true;
        fill = m_legend.materialColour(material);
    } else {
        f = false;
        fill = colours::cleared();
    }
}

// Works like fillSideSurface for the front surface, whose colour is the centre's background: one
// material at most, and a second click with the same one clears it.
void OdontoChart::fillCentreSurface(int tooth, Material material, Qt::MouseButton button)
{
    if (button != Qt::LeftButton)
        return;
    StatusGigi &r = record(tooth);
    ToothView &v = toothView(tooth);
    bool &f = r.flags.at(size_t(materialFlag(material, Surface::Depan)));
    if (!f) {
        for (int m = 0; m < kMaterialCount; ++m)
            r.flags.at(size_t(materialFlag(Material(m), Surface::Depan))) = false;
        f = true;
        v.centreColour = m_legend.materialColour(material);
    } else {
        f = false;
        v.centreColour = colours::cleared();
    }
    // A new background wipes the centre's marks; they are drawn again from the flags.
    redrawCentreMarks(tooth);
}

// Applies the setting to teeth already marked missing and keeps it for those marked later, which
// clickCentreBox hides itself.
void OdontoChart::setHideMissing(bool hide)
{
    m_hideMissing = hide;
    for (int tooth : geometry::toothNumbers()) {
        const StatusGigi &r = m_records.at(size_t(tooth));
        if (r.touched && r.has(Flag::gigihilang))
            m_views.at(size_t(tooth)).hidden = hide;
    }
}

// The order of the tests decides the corners. Kanan has no limit on y, so it takes both right-hand
// corners, while the left-hand ones go to Atas and Bawah. With a centre box from 60 to 180 each
// way in a 240 box, (10, 100) is Kiri, (200, 10) Kanan, (10, 10) Atas and (10, 200) Bawah. Points
// in the centre or exactly on its border lines give nothing.
std::optional<Surface> OdontoChart::sideSurfaceAt(int tooth, QPointF p)
{
    const QRectF c = geometry::centreBox(tooth);
    const double L = c.left(), T = c.top(), W = c.width(), H = c.height();
    const double BW = geometry::kToothInner, BH = geometry::kToothInner;
    const double x = p.x(), y = p.y();
    if (0 < x && x < L && T < y && y < T + H)
        return Surface::Kiri;
    if (L + W < x && x < BW)
        return Surface::Kanan;
    if (0 < y && y < T)
        return Surface::Atas;
    if (T + H < y && y < BH)
        return Surface::Bawah;
    return std::nullopt;
}

ChartHit OdontoChart::hitTest(QPointF chartPoint) const
{
    for (int tooth : geometry::toothNumbers()) {
        const QRectF box = geometry::toothBox(tooth);
        // QRectF::contains accepts all its edges, so the right and bottom ones are excluded here;
        // a point on an edge shared by two boxes then belongs to just one. A box from 1000 to 1300
        // takes x = 1000 but not 1300.
        if (!box.contains(chartPoint) || chartPoint.x() >= box.right() || chartPoint.y() >= box.bottom())
            continue;
        if (m_views.at(size_t(tooth)).hidden)
            return ChartHit();
        // Relative to the tooth box even for a centre hit, which is the form clickToothBox
        // expects.
        const QPointF local = chartPoint - box.topLeft();
        const QRectF centre = geometry::centreBox(tooth);
        const bool inCentre = local.x() >= centre.left() && local.x() < centre.right() && local.y() >= centre.top()
                              && local.y() < centre.bottom();
        return ChartHit{inCentre ? ChartHit::CentreBox : ChartHit::ToothBox, tooth, local};
    }
    return ChartHit();
}

// Replays each stored flag as a left click. Clicks toggle, so the tooth must start without flags,
// or a condition already set would be switched off. The Replay origin avoids refusals: a tooth
// stored as both missing and Jembatan gets its missing flag first, and a user's click for Jembatan
// would then be refused.
void OdontoChart::replayTooth(int tooth, const StatusGigi &stored)
{
    record(tooth);
    static const QList<ReplayStep> steps = replaySteps();
    for (const ReplayStep &step : steps) {
        if (!stored.has(step.flag))
            continue;
        // Overwrites the current action, which stays at the last one replayed; a caller that needs
        // another has to set it again afterwards.
        setAksi(step.action);
        if (step.centre)
            clickCentreBox(tooth, Qt::LeftButton, ClickOrigin::Replay);
        else
            clickToothBox(tooth, Qt::LeftButton, step.point, ClickOrigin::Replay);
    }
}

// Lists the touched records in ascending index order, including teeth whose conditions have all
// been switched off again.
QList<int> OdontoChart::touchedTeeth() const
{
    QList<int> teeth;
    for (int i = 0; i < kRecordCount; ++i)
        if (m_records.at(size_t(i)).touched)
            teeth << i;
    return teeth;
}

} // namespace tallyhost::queue_dental
