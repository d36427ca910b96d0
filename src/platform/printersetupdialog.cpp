#include "platform/printersetupdialog.h"

#include <QComboBox>
#include <QDialog>
#include <QDialogButtonBox>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QRadioButton>
#include <algorithm>

namespace tallyhost::dialogs::detail {

namespace {

// The paper sizes to choose from: the report's own first, then the printer's, each once.
QList<QPageSize> paperChoices(const QPageSize &current, const QList<QPageSize> &printers)
{
    QList<QPageSize> sizes{current};
    QList<QPageSize> offered = printers;
    if (offered.isEmpty())
        offered = {QPageSize(QPageSize::A4), QPageSize(QPageSize::A5), QPageSize(QPageSize::Letter),
                   QPageSize(QPageSize::Legal)};
    for (const QPageSize &size : std::as_const(offered)) {
        const bool known = std::any_of(sizes.cbegin(), sizes.cend(),
                                       [&](const QPageSize &s) { return s.isEquivalentTo(size); });
        if (!known && size.isValid())
            sizes.append(size);
    }
    return sizes;
}

QString sizeText(const QPageSize &size)
{
    const QSizeF mm = size.size(QPageSize::Millimeter);
    const QString dimensions = QStringLiteral("%1 x %2 mm").arg(mm.width(), 0, 'g', 4).arg(mm.height(), 0, 'g', 4);
    return size.id() == QPageSize::Custom ? dimensions : QStringLiteral("%1 (%2)").arg(size.name(), dimensions);
}

} // namespace

bool runPrinterSetupDialog(PrinterSetup &setup, QWidget *parent)
{
    QDialog dialog(parent);
    dialog.setObjectName(QStringLiteral("printerSetup"));
    dialog.setWindowTitle(QStringLiteral("Printer Setup"));
    auto *form = new QFormLayout(&dialog);

    auto *printer = new QLabel(setup.printerName.isEmpty() ? QStringLiteral("-") : setup.printerName, &dialog);
    form->addRow(QStringLiteral("Printer:"), printer);

    auto *paper = new QComboBox(&dialog);
    paper->setObjectName(QStringLiteral("paperSize"));
    const QList<QPageSize> sizes = paperChoices(setup.layout.pageSize(), setup.offered.papers);
    for (const QPageSize &size : sizes)
        paper->addItem(sizeText(size));
    form->addRow(QStringLiteral("Paper size:"), paper);

    auto *source = new QComboBox(&dialog);
    source->setObjectName(QStringLiteral("paperSource"));
    source->addItem(QStringLiteral("Printer default"), QString());
    for (const QString &s : setup.offered.sources)
        source->addItem(s, s);
    if (!setup.feed.source.isEmpty() && source->findData(setup.feed.source) < 0)
        source->addItem(setup.feed.source, setup.feed.source);
    source->setCurrentIndex(qMax(0, source->findData(setup.feed.source)));
    form->addRow(QStringLiteral("Source:"), source);

    auto *portrait = new QRadioButton(QStringLiteral("Portrait"), &dialog);
    auto *landscape = new QRadioButton(QStringLiteral("Landscape"), &dialog);
    portrait->setObjectName(QStringLiteral("portrait"));
    landscape->setObjectName(QStringLiteral("landscape"));
    (setup.layout.orientation() == QPageLayout::Landscape ? landscape : portrait)->setChecked(true);
    auto *orientation = new QHBoxLayout;
    orientation->addWidget(portrait);
    orientation->addWidget(landscape);
    form->addRow(QStringLiteral("Orientation:"), orientation);

    auto *sides = new QComboBox(&dialog);
    sides->setObjectName(QStringLiteral("sides"));
    sides->addItem(QStringLiteral("Printer default"), int(printing::Sides::PrinterDefault));
    sides->addItem(QStringLiteral("One-sided"), int(printing::Sides::OneSided));
    if (setup.offered.twoSided || setup.feed.sides == printing::Sides::TwoSidedLongEdge
        || setup.feed.sides == printing::Sides::TwoSidedShortEdge) {
        sides->addItem(QStringLiteral("Two-sided, long edge"), int(printing::Sides::TwoSidedLongEdge));
        sides->addItem(QStringLiteral("Two-sided, short edge"), int(printing::Sides::TwoSidedShortEdge));
    }
    sides->setCurrentIndex(qMax(0, sides->findData(int(setup.feed.sides))));
    form->addRow(QStringLiteral("Two-sided:"), sides);

    auto *buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, &dialog);
    QObject::connect(buttons, &QDialogButtonBox::accepted, &dialog, &QDialog::accept);
    QObject::connect(buttons, &QDialogButtonBox::rejected, &dialog, &QDialog::reject);
    form->addRow(buttons);

    if (dialog.exec() != QDialog::Accepted)
        return false;
    // The margins are the design's: a new paper keeps them.
    setup.layout.setPageSize(sizes.value(paper->currentIndex(), setup.layout.pageSize()));
    setup.layout.setOrientation(landscape->isChecked() ? QPageLayout::Landscape : QPageLayout::Portrait);
    setup.feed.source = source->currentData().toString();
    setup.feed.sides = printing::Sides(sides->currentData().toInt());
    return true;
}

} // namespace tallyhost::dialogs::detail
