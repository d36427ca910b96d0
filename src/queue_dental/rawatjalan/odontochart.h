#pragma once

#include <QColor>
#include <QList>
#include <QPointF>
#include <QString>
#include <QStringList>

#include <array>
#include <optional>

namespace tallyhost::queue_dental {

// The 34 conditions of a tooth, in the column order of the stored tooth rows (the three after the
// header key and the tooth number come last).
enum class Flag {
    belumerupsi, erupsisebagian, anomalibentuk, calculus,
    kariesdepan, karieskiri, karieskanan, kariesatas, kariesbawah,
    nonvital,
    tambalanlogamdepan, tambalanlogamkiri, tambalanlogamkanan, tambalanlogamatas, tambalanlogambawah,
    tambalannonlogamdepan, tambalannonlogamkiri, tambalannonlogamkanan, tambalannonlogamatas, tambalannonlogambawah,
    mahkotalogamdepan, mahkotalogamkiri, mahkotalogamkanan, mahkotalogamatas, mahkotalogambawah,
    mahkotanonlogamdepan, mahkotanonlogamkiri, mahkotanonlogamkanan, mahkotanonlogamatas, mahkotanonlogambawah,
    sisaakar,
    gigihilang, jembatan, gigitiruanlepas,
};
constexpr int kFlagCount = 34;

// The column name of a flag ("kariesatas"), and every flag in column order.
QString flagName(Flag flag);
const QList<Flag> &allFlags();

// The five materials a surface can carry, and the five surfaces: the centre (depan) and the four sides.
enum class Material { Karies, TambalanLogam, TambalanNonLogam, MahkotaLogam, MahkotaNonLogam };
enum class Surface { Depan, Kiri, Kanan, Atas, Bawah };
constexpr int kMaterialCount = 5;
constexpr int kSideCount = 4; // Kiri .. Bawah
Flag materialFlag(Material material, Surface surface);

// The marks drawn on a centre box, in the order they were drawn.
enum class Mark { NonVital, SisaAkar, GigiHilang, Jembatan, GigiTiruanLepas };
// The condition a mark shows.
Flag markFlag(Mark mark);

// The actions of the legend, by the index of their option button.
namespace aksi {
constexpr int Normal = 0, BelumErupsi = 1, ErupsiSebagian = 2, AnomaliBentuk = 3, Karies = 4, NonVital = 5,
              TambalanLogam = 6, TambalanNonLogam = 7, MahkotaLogam = 8, MahkotaNonLogam = 9, SisaAkar = 10,
              GigiHilang = 11, Jembatan = 12, GigiTiruanLepas = 13, Calculus = 14;
constexpr int Count = 15;
// The option button's caption ("&Normal", "Belum Erupsi", ...).
QString caption(int action);
// The material a material action puts on a surface, and the mark a mark action draws.
std::optional<Material> materialOf(int action);
std::optional<Mark> markOf(int action);
} // namespace aksi

// What the legend shows and every click reads: the colours of the materials and the captions and
// colours of the label actions. The chart takes them from here at the moment of each click.
struct Legend {
    QString belumErupsiCaption = QStringLiteral("UE");
    QColor belumErupsiColour = QColor(0, 0, 128);
    QString erupsiSebagianCaption = QStringLiteral("PE");
    QColor erupsiSebagianColour = QColor(0, 0, 255);
    QString anomaliBentukCaption = QStringLiteral("A");
    QColor anomaliBentukColour = QColor(0, 128, 0);
    QString calculusCaption = QStringLiteral("~");
    QColor calculusColour = QColor(0, 0, 128);
    std::array<QColor, kMaterialCount> materialColours = {QColor(128, 128, 128), QColor(255, 0, 255),
                                                          QColor(255, 128, 0), QColor(0, 128, 0),
                                                          QColor(0, 255, 255)};
    QColor materialColour(Material m) const { return materialColours.at(size_t(m)); }
    // The bridge is drawn in the colour of the metal crown's sample.
    QColor bridgeColour() const { return materialColour(Material::MahkotaLogam); }
};

// The colours of the marks (fixed) and of a cleared surface.
namespace colours {
inline QColor nonVital() { return QColor(255, 0, 0); }
inline QColor sisaAkar() { return QColor(0, 0, 255); }
inline QColor gigiHilang() { return QColor(255, 0, 0); }
inline QColor gigiTiruanLepas() { return QColor(255, 255, 0); }
inline QColor cleared() { return QColor(255, 255, 255); }
inline QColor hiddenTooth() { return QColor(192, 192, 192); }
} // namespace colours

// One tooth's record: whether any click reached it, and its 34 conditions ("Y" or "T" when stored).
struct StatusGigi {
    bool touched = false;
    std::array<bool, kFlagCount> flags{};

    bool has(Flag f) const { return flags.at(size_t(f)); }
    // "Y" or "T".
    QString text(Flag f) const { return has(f) ? QStringLiteral("Y") : QStringLiteral("T"); }
};

// A label of a centre box: its caption, text colour and size. The labels are state of their own: they
// follow the clicks, not the flags (two actions share the main label, calculus uses either).
struct ToothLabel {
    QString caption;
    QColor colour = QColor(0, 0, 128);
    double pointSize = 8.25;
};

// What a tooth shows: the fills of its side surfaces and its centre (none until first painted), the
// marks on its centre in drawing order, its two labels and whether its box is hidden.
struct ToothView {
    std::array<std::optional<QColor>, kSideCount> sideFill; // Kiri, Kanan, Atas, Bawah
    std::optional<QColor> centreColour;
    QList<Mark> marks;
    ToothLabel mainLabel;
    ToothLabel anomalyLabel;
    bool hidden = false;

    std::optional<QColor> fill(Surface side) const { return sideFill.at(size_t(side) - 1); }
};

// Where a click on the chart area lands: a tooth box, the centre box inside it (its labels count as
// the centre), or nothing (between teeth, on a hidden tooth).
struct ChartHit {
    enum Part { None, ToothBox, CentreBox };
    Part part = None;
    int tooth = 0;
    QPointF local; // in the tooth box's own twips
};

// Who clicks: the user (a missing tooth refuses most actions) or the replay of a stored chart, which
// restores what was stored without asking.
enum class ClickOrigin { User, Replay };

// The result of a click: refused (the tooth is missing) or taken, whether or not it changed anything.
enum class ClickResult { Taken, Refused };

// The tooth chart without any window: 86 tooth records (indexes 0 to 85, of which the 52 tooth
// numbers change), the current action, the legend, what each tooth shows and the "hide missing
// teeth" choice. Every change comes from a click (the user's or a replayed one), the check box or a
// reset; a window paints what this holds and turns mouse releases into its calls.
class OdontoChart {
public:
    static constexpr int kRecordCount = 86;

    OdontoChart();

    // Every tooth untouched and without conditions, labels and fills; every tooth box shown.
    void ResetChart();

    // The record of an index 0 to 85; throws AppError for any other index.
    const StatusGigi &DataGigi(int index) const;
    // What a tooth shows; throws AppError for a number that is no tooth.
    const ToothView &view(int tooth) const;

    int Aksi() const { return m_aksi; }
    // Throws AppError for a code outside 0 to 14.
    void setAksi(int action);

    const Legend &legend() const { return m_legend; }
    void setLegend(const Legend &legend) { m_legend = legend; }

    // A mouse button released on a tooth box at a point in its own twips.
    ClickResult clickToothBox(int tooth, Qt::MouseButton button, QPointF point,
                              ClickOrigin origin = ClickOrigin::User);
    // A mouse button released on a centre box or one of its labels.
    ClickResult clickCentreBox(int tooth, Qt::MouseButton button, ClickOrigin origin = ClickOrigin::User);

    // The check box "Sembunyikan Gigi Hilang": every touched missing tooth hidden or shown again.
    void setHideMissing(bool hide);
    bool hideMissing() const { return m_hideMissing; }

    // The side surface a point of a tooth box falls on (strict bounds; nothing on an edge or on the
    // centre box), as the fills find it.
    static std::optional<Surface> sideSurfaceAt(int tooth, QPointF point);
    // The tooth box or centre box under a point of the chart area; hidden teeth are not hit.
    ChartHit hitTest(QPointF chartPoint) const;

    // Draws a stored tooth row again: its conditions replayed in a fixed order through the click
    // handlers, the tooth box or the centre box as each condition belongs, with the left button. The
    // action is left at the last one replayed.
    void replayTooth(int tooth, const StatusGigi &stored);

    // The touched teeth in increasing number.
    QList<int> touchedTeeth() const;

private:
    StatusGigi &record(int tooth);
    ToothView &toothView(int tooth);
    bool missing(int tooth) const;
    ClickResult refuse(int tooth);
    void toggleLabelFlag(int tooth, Flag flag, ToothLabel ToothView::*label, const QString &caption,
                         const QColor &colour);
    void fillSideSurface(int tooth, Material material, Qt::MouseButton button, QPointF point);
    void fillCentreSurface(int tooth, Material material, Qt::MouseButton button);
    void toggleMark(int tooth, Flag flag, Mark mark);
    void redrawCentreMarks(int tooth);
    void touch(int tooth) { record(tooth).touched = true; }

    std::array<StatusGigi, kRecordCount> m_records;
    std::array<ToothView, kRecordCount> m_views;
    Legend m_legend;
    int m_aksi = aksi::Normal;
    bool m_hideMissing = false;
};

} // namespace tallyhost::queue_dental
