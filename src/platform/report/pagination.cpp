#include "platform/report/pagination.h"

#include "platform/report/datawalk.h"

namespace tallyhost::report::fill {

namespace {

constexpr double kEpsilon = 1e-6;

QRectF itemRect(const PageItem &item)
{
    return std::visit([](const auto &i) -> QRectF {
        if constexpr (std::is_same_v<std::decay_t<decltype(i)>, LineItem>)
            return QRectF(i.line.p1(), i.line.p2()).normalized();
        else
            return i.rect;
    }, item);
}

void shiftItem(PageItem &item, double dx, double dy)
{
    std::visit([dx, dy](auto &i) {
        if constexpr (std::is_same_v<std::decay_t<decltype(i)>, LineItem>)
            i.line.translate(dx, dy);
        else
            i.rect.translate(dx, dy);
    }, item);
}

} // namespace

Paginator::Paginator(FillState &fill, BandFormatter &bands, DataWalk &main, const QPageLayout &layout)
    : m_fill(fill), m_bands(bands), m_main(main), m_layout(layout)
{
    const QRectF paper = layout.fullRect(QPageLayout::Millimeter);
    const QMarginsF margins = layout.margins(QPageLayout::Millimeter);
    m_paperHeight = paper.height();
    m_marginBottom = margins.bottom();
    m_top = margins.top();
    m_left = margins.left();
}

QList<Page> Paginator::run()
{
    const Design &design = m_fill.design();
    if (design.page.labels.enabled()) {
        m_pages << Page();
        m_fill.page = 1;
        m_main.walk([&](const SectionDesign &s) {
            if (s.kind == SectionKind::Detail)
                placeLabel(s);
        });
        return m_pages;
    }
    double footerHeight = 0;
    for (const SectionDesign &s : design.sections) {
        if (s.kind == SectionKind::Detail && m_firstDetailHeight == 0 && !s.suppress)
            m_firstDetailHeight = s.height;
        if (s.kind == SectionKind::PageHeader)
            m_pageHeaders << &s;
        if (s.kind == SectionKind::PageFooter) {
            m_pageFooters << &s;
            if (!m_fill.report.sectionSuppress.value(s.key, s.suppress))
                footerHeight += s.height;
            for (const ObjectDesign &o : s.objects)
                m_growingFooter = m_growingFooter || o.canGrow || o.type == ObjectType::Subreport;
        }
    }
    m_fill.footersGrow = m_growingFooter;
    m_bodyBottom = qMax(m_top + 1.0, m_paperHeight - m_marginBottom - footerHeight);
    startPage();
    m_main.walk([&](const SectionDesign &s) { placeSection(s); });
    if (!m_firstHeaderDone) {
        m_firstHeaderDone = true;
        placePageHeader();
    }
    endPage();
    return m_pages;
}

void Paginator::remakeFooters(QList<Page> &pages)
{
    const int saved = m_main.pos;
    for (const FooterPlace &place : std::as_const(m_footerPlaces)) {
        Page &page = pages[place.page];
        page.items.resize(place.firstItem);
        m_fill.page = place.page + 1;
        m_main.pos = place.record;
        placePageFooters(page, formatPageFooters());
    }
    m_main.pos = saved;
}

void Paginator::put(const Band &band, double x, double y, double upTo)
{
    Page &page = m_pages.last();
    for (PageItem item : band.items) {
        const QRectF rect = itemRect(item);
        if (rect.top() < -kEpsilon || rect.top() >= upTo)
            continue;
        shiftItem(item, x, y);
        page.items << item;
    }
}

void Paginator::startPage()
{
    m_pages << Page();
    m_fill.page = int(m_pages.size());
    m_y = m_top;
    m_pageHasBody = false;
    if (m_firstHeaderDone || m_pages.size() > 1) {
        m_firstHeaderDone = true;
        placePageHeader();
    }
    if (m_growingFooter) {
        measurePageFooter();
        m_pageFooter = m_measuredFooter;
    }
}

QList<Band> Paginator::formatPageFooters()
{
    QList<Band> footers;
    for (const SectionDesign *s : std::as_const(m_pageFooters))
        footers << m_bands.format(m_main, *s);
    return footers;
}

void Paginator::measurePageFooter()
{
    m_measuredFooter = formatPageFooters();
    double height = 0;
    for (const Band &b : std::as_const(m_measuredFooter))
        height += b.height;
    m_bodyBottom = qMax(m_top + 1.0, m_paperHeight - m_marginBottom - height);
}

void Paginator::placePageHeader()
{
    for (const SectionDesign *s : std::as_const(m_pageHeaders)) {
        const Band b = m_bands.format(m_main, *s);
        put(b, m_left, m_y);
        m_y += b.height;
    }
}

// Page footers stand on the bottom margin, the last one lowest.
void Paginator::placePageFooters(Page &page, const QList<Band> &footers)
{
    double height = 0;
    for (const Band &b : footers)
        height += b.height;
    double y = m_paperHeight - m_marginBottom - height;
    for (const Band &b : footers) {
        for (PageItem item : b.items) {
            shiftItem(item, m_left, y);
            page.items << item;
        }
        y += b.height;
    }
}

void Paginator::endPage()
{
    m_footerPlaces << FooterPlace{int(m_pages.size()) - 1, m_pages.last().items.size(), m_main.pos};
    placePageFooters(m_pages.last(), m_growingFooter ? m_pageFooter : formatPageFooters());
}

void Paginator::placeSection(const SectionDesign &s)
{
    if (s.kind == SectionKind::PageHeader || s.kind == SectionKind::PageFooter)
        return;
    if (!m_firstHeaderDone && s.kind != SectionKind::ReportHeader) {
        m_firstHeaderDone = true;
        placePageHeader();
    }
    m_bands.clearReadPageNumber();
    Band band = m_bands.format(m_main, s);
    placeBody(std::move(band), s, m_bands.readPageNumber());
}

// A band that reads the page number and goes whole to a new page is formatted again there, so its
// first band shows the number of the page it stands on.
Band Paginator::again(const SectionDesign &s, bool readsPage, const Band &band)
{
    if (!readsPage)
        return band;
    Band formatted = m_bands.format(m_main, s);
    return formatted.isEmpty() ? band : formatted;
}

void Paginator::placeBody(Band band, const SectionDesign &s, bool readsPage)
{
    if (band.isEmpty())
        return;
    if ((m_pendingBreak || s.newPageBefore) && m_pageHasBody) {
        endPage();
        startPage();
        band = again(s, readsPage, band);
    }
    m_pendingBreak = false;
    if (m_growingFooter)
        measurePageFooter();
    // A group header never ends a page: it goes over when the first detail line would not follow it.
    if (s.kind == SectionKind::GroupHeader && m_pageHasBody && band.height + m_firstDetailHeight > m_bodyBottom - m_y + kEpsilon) {
        endPage();
        startPage();
        band = again(s, readsPage, band);
    }
    bool placedAny = false;
    for (int guard = 0; guard < 10000; ++guard) {
        if (m_growingFooter && guard > 0)
            measurePageFooter();
        const double available = m_bodyBottom - m_y;
        if (band.height <= available + kEpsilon) {
            if (m_growingFooter)
                m_pageFooter = m_measuredFooter; // this page's body now reaches down to this footer
            put(band, m_left, m_y);
            m_y += band.height;
            m_pageHasBody = true;
            break;
        }
        // Where the band can be cut: above the first item that would cross the end of the body.
        double nextTop = band.height;
        for (const PageItem &item : std::as_const(band.items)) {
            const QRectF rect = itemRect(item);
            if (rect.bottom() > available + kEpsilon)
                nextTop = qMin(nextTop, rect.top());
        }
        if (m_pageHasBody) {
            // A section at its design height goes whole to the next page, and so does one kept together;
            // a grown one fills the rest of this page and continues on the next.
            const bool grown = guard == 0 && band.height > s.height + kEpsilon;
            if (!grown || s.keepTogether || qMin(available, nextTop) <= kEpsilon) {
                endPage();
                startPage();
                if (!placedAny)
                    band = again(s, readsPage, band);
                continue;
            }
        } else if (nextTop <= kEpsilon) {
            nextTop = qMax(available, 1.0); // taller than a whole page: an item taller than the page is cut, never looped on
        }
        const double cut = qMin(available, nextTop);
        if (m_growingFooter)
            m_pageFooter = m_measuredFooter;
        put(band, m_left, m_y, cut);
        placedAny = true;
        Band rest;
        for (const PageItem &item : std::as_const(band.items)) {
            const QRectF rect = itemRect(item);
            if (rect.top() >= cut - kEpsilon) {
                PageItem moved = item;
                shiftItem(moved, 0, -cut);
                rest.items << moved;
            }
        }
        rest.height = band.height - cut;
        band = rest;
        endPage();
        startPage();
        if (band.items.isEmpty())
            break;
    }
    if (s.newPageAfter)
        m_pendingBreak = true;
}

void Paginator::placeLabel(const SectionDesign &s)
{
    m_bands.clearReadPageNumber();
    Band band = m_bands.format(m_main, s);
    if (band.isEmpty())
        return;
    const LabelGrid &grid = m_fill.design().page.labels;
    const int recordPos = m_main.pos;
    if (recordPos != m_cellPos) {
        if (m_cellPos != -2)
            ++m_cell;
        m_cellPos = recordPos;
        m_cellOffset = 0;
        if (m_cell >= grid.across * grid.down) {
            m_pages << Page();
            m_fill.page = int(m_pages.size());
            m_cell = 0;
            band = again(s, m_bands.readPageNumber(), band);
        }
    }
    const int col = m_cell % grid.across;
    const int row = m_cell / grid.across;
    const double x = m_left + col * (grid.width + grid.gapX);
    const double y = m_top + row * (grid.height + grid.gapY) + m_cellOffset;
    put(band, x, y);
    m_cellOffset += band.height;
}

} // namespace tallyhost::report::fill
