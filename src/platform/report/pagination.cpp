#include "platform/report/pagination.h"

#include "platform/report/datawalk.h"

#include <algorithm>

namespace tallyhost::report::fill {

namespace {

constexpr double kEpsilon = 1e-6;

} // namespace

Paginator::Paginator(const Report::Private &report, BandFormatter &bands, DataWalk &main, const QVariant &total,
                     bool footersGrow)
    : m_report(report), m_bands(bands), m_main(main), m_page{0, total}, m_growingFooter(footersGrow)
{
    const QPageLayout &layout = report.pageLayout;
    const QRectF paper = layout.fullRect(QPageLayout::Millimeter);
    const QMarginsF margins = layout.margins(QPageLayout::Millimeter);
    m_paperHeight = paper.height();
    m_marginBottom = margins.bottom();
    m_top = margins.top();
    m_left = margins.left();
}

void Paginator::run()
{
    const Design &design = *m_report.design;
    if (design.page.labels.enabled()) {
        m_pages << Page();
        m_page.number = 1;
        m_main.walk([&](const SectionDesign &s) {
            if (s.kind == SectionKind::Detail)
                placeLabel(s);
        });
        return;
    }
    double footerHeight = 0;
    for (const SectionDesign &s : design.sections) {
        if (s.kind == SectionKind::Detail && m_firstDetailHeight == 0 && !s.suppress)
            m_firstDetailHeight = s.height;
        if (s.kind == SectionKind::PageHeader)
            m_pageHeaders << &s;
        if (s.kind == SectionKind::PageFooter) {
            m_pageFooters << &s;
            if (!m_report.sectionSuppress.value(s.key, s.suppress))
                footerHeight += s.height;
            for (const ObjectDesign &o : s.objects)
                m_growingFooter = m_growingFooter || o.type == ObjectType::Subreport;
        }
    }
    m_bodyBottom = qMax(m_top + 1.0, m_paperHeight - m_marginBottom - footerHeight);
    startPage();
    m_main.walk([&](const SectionDesign &s) { placeSection(s); });
    if (!m_firstHeaderDone) {
        m_firstHeaderDone = true;
        placePageHeader();
    }
    endPage();
}

void Paginator::remakeFooters()
{
    m_page.total = double(pageCount());
    const int saved = m_main.pos;
    for (const FooterPlace &place : std::as_const(m_footerPlaces)) {
        Page &page = m_pages[place.page];
        page.items.resize(place.firstItem);
        m_page.number = place.page + 1;
        m_main.pos = place.record;
        placePageFooters(page, formatPageFooters());
    }
    m_main.pos = saved;
}

// What a band read of its page is kept: a band that read the page number is formatted again where it
// moves to another page; the page count read in the content of a page footer that does not grow needs
// the footers made again only, read anywhere else (a footer's own condition too, which is read before
// the footer is made) the pages laid out again.
Band Paginator::formatted(const SectionDesign &s, bool *readsPage)
{
    PageReads condition, content;
    Band band;
    if (m_bands.shows(m_bands.scope(m_main, m_page, condition), s))
        band = m_bands.content(m_bands.scope(m_main, m_page, content), s);
    if (readsPage)
        *readsPage = condition.number || content.number;
    if (condition.total)
        m_totalReadElsewhere = true;
    if (content.total)
        (s.kind == SectionKind::PageFooter && !m_growingFooter ? m_totalReadInFooters : m_totalReadElsewhere) = true;
    return band;
}

void Paginator::put(const Band &band, double x, double y, double upTo)
{
    Page &page = m_pages.last();
    for (const PageItem &item : band.items) {
        const double top = itemRect(item).top();
        if (top < -kEpsilon || top >= upTo)
            continue;
        PageItem placed = item;
        shiftItem(placed, x, y);
        page.items << placed;
    }
}

Paginator::BandIndex::BandIndex(const Band &band)
{
    m_order.resize(band.items.size());
    m_top.resize(band.items.size());
    m_bottom.resize(band.items.size());
    for (qsizetype i = 0; i < band.items.size(); ++i) {
        const QRectF rect = itemRect(band.items.at(i));
        m_order[i] = int(i);
        m_top[i] = rect.top();
        m_bottom[i] = rect.bottom();
    }
    std::stable_sort(m_order.begin(), m_order.end(), [this](int a, int b) { return m_top[a] < m_top[b]; });
}

void Paginator::BandIndex::skipPlaced(double done)
{
    while (m_start < m_order.size() && m_top[m_order[m_start]] - done < -kEpsilon)
        ++m_start;
}

double Paginator::BandIndex::firstCrossing(double done, double available, double tallest) const
{
    double nextTop = 1e18;
    for (qsizetype k = m_start; k < m_order.size(); ++k) {
        const int i = m_order[k];
        const double top = m_top[i] - done;
        if (top > available + kEpsilon)
            return qMin(nextTop, top); // every later item starts lower still
        if (m_bottom[i] - done > available + kEpsilon && m_bottom[i] - m_top[i] <= tallest + kEpsilon)
            nextTop = qMin(nextTop, top);
    }
    return nextTop;
}

QList<int> Paginator::BandIndex::startingBelow(double done, double upTo) const
{
    QList<int> items;
    for (qsizetype k = m_start; k < m_order.size() && m_top[m_order[k]] - done < upTo; ++k)
        items << m_order[k];
    std::sort(items.begin(), items.end()); // the band's own order, which is the order they paint in
    return items;
}

void Paginator::putItems(const Band &band, const QList<int> &items, double x, double y)
{
    Page &page = m_pages.last();
    for (int i : items) {
        PageItem placed = band.items.at(i);
        shiftItem(placed, x, y);
        page.items << placed;
    }
}

void Paginator::startPage()
{
    m_pages << Page();
    m_page.number = int(m_pages.size());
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
        footers << formatted(*s);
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
        const Band b = formatted(*s);
        put(b, m_left, m_y);
        m_y += b.height;
    }
}

// Page footers stand on the bottom margin, the last one lowest.
void Paginator::placeFootersAtBottom(Page &page, const QList<Band> &footers)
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

void Paginator::placePageFooters(Page &page, const QList<Band> &footers)
{
    // A footer that was not measured ahead of the body and came out taller than its design has it
    // would stand over the body: the pages are made again with every footer measured first.
    if (!m_growingFooter)
        for (qsizetype i = 0; i < footers.size(); ++i)
            m_footerGrew = m_footerGrew || footers.at(i).height > m_pageFooters.at(i)->height + kEpsilon;
    placeFootersAtBottom(page, footers);
}

void Paginator::placeSection(const SectionDesign &s)
{
    if (s.kind == SectionKind::PageHeader || s.kind == SectionKind::PageFooter)
        return;
    if (!m_firstHeaderDone && s.kind != SectionKind::ReportHeader) {
        m_firstHeaderDone = true;
        placePageHeader();
    }
    bool readsPage = false;
    Band band = formatted(s, &readsPage);
    placeBody(std::move(band), s, readsPage);
}

// A band that reads the page number and goes whole to a new page is formatted again there, so its
// first band shows the number of the page it stands on.
Band Paginator::again(const SectionDesign &s, bool readsPage, const Band &band)
{
    if (!readsPage)
        return band;
    Band onNewPage = formatted(s);
    return onNewPage.isEmpty() ? band : onNewPage;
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
    // A grown band continues page after page; `done` is how much of it earlier pages took. The items
    // stay where they are, ordered once by their tops, and each page looks only at its own part: a band
    // of thousands of lines costs neither a copy of its rest nor a look at every item per page.
    BandIndex index(band);
    double done = 0;
    for (int guard = 0; guard < 10000; ++guard) {
        if (m_growingFooter && guard > 0)
            measurePageFooter();
        const double available = m_bodyBottom - m_y;
        const double height = band.height - done;
        index.skipPlaced(done);
        if (height <= available + kEpsilon) {
            if (m_growingFooter)
                m_pageFooter = m_measuredFooter; // this page's body now reaches down to this footer
            putItems(band, index.startingBelow(done, 1e9), m_left, m_y - done);
            m_y += height;
            m_pageHasBody = true;
            break;
        }
        // Where the band can be cut: above the first item that would cross the end of the body.
        const double nextTop = qMin(height, index.firstCrossing(done, available));
        if (m_pageHasBody) {
            // A section at its design height goes whole to the next page, and so does one kept together;
            // a grown one fills the rest of this page and continues on the next.
            const bool grown = guard == 0 && band.height > s.height + kEpsilon;
            if (!grown || s.keepTogether || qMin(available, nextTop) <= kEpsilon) {
                endPage();
                startPage();
                if (!placedAny) {
                    band = again(s, readsPage, band);
                    index = BandIndex(band);
                }
                continue;
            }
        }
        double cut = qMin(available, nextTop);
        if (!m_pageHasBody && nextTop <= kEpsilon) {
            // Taller than a whole page: an item taller than the page (a box stretched beside a text of
            // many pages) is cut, never looped on; the lines beside it still end the page above the
            // first of them that would cross its end.
            const double fitting = index.firstCrossing(done, available, available);
            cut = fitting > kEpsilon ? qMin(available, fitting) : available;
        }
        if (m_growingFooter)
            m_pageFooter = m_measuredFooter;
        putItems(band, index.startingBelow(done, cut), m_left, m_y - done);
        placedAny = true;
        done += cut;
        endPage();
        startPage();
        index.skipPlaced(done);
        if (index.atEnd())
            break;
    }
    if (s.newPageAfter)
        m_pendingBreak = true;
}

void Paginator::placeLabel(const SectionDesign &s)
{
    bool readsPage = false;
    Band band = formatted(s, &readsPage);
    if (band.isEmpty())
        return;
    const LabelGrid &grid = m_report.design->page.labels;
    const int recordPos = m_main.pos;
    if (recordPos != m_cellPos) {
        if (m_cellPos != -2)
            ++m_cell;
        m_cellPos = recordPos;
        m_cellOffset = 0;
        if (m_cell >= grid.across * grid.down) {
            m_pages << Page();
            m_page.number = int(m_pages.size());
            m_cell = 0;
            band = again(s, readsPage, band);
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
