/*
 * Holds one page layout for reports: it starts as the default printer's paper size in portrait
 * with fixed inch margins, and applyTo copies it onto a printer, raising any margin the printer
 * cannot print to its minimum.
 */
#include "printsetup.h"

#include <QPageSize>
#include <QPrinter>

namespace pw::client {

namespace {

// The report margins in inches: a quarter inch at the sides, a fifteenth at top and bottom.
constexpr double kSideMargin = 0.25;
constexpr double kTopMargin = 0.0666666666666667;

} // namespace

PrintSetup::PrintSetup()
{
    // The default printer supplies only the paper size.
    const QPrinter printer;
    m_layout = QPageLayout(printer.pageLayout().pageSize(), QPageLayout::Portrait,
                           QMarginsF(kSideMargin, kTopMargin, kSideMargin, kTopMargin), QPageLayout::Inch);
}

void PrintSetup::applyTo(QPrinter &printer) const
{
    // setPageLayout fails as a whole when the layout does not fit the printer; the fallback then
    // sets size, orientation and margins one by one.
    if (printer.setPageLayout(m_layout))
        return;
    printer.setPageSize(m_layout.pageSize());
    printer.setPageOrientation(m_layout.orientation());
    QPageLayout layout = printer.pageLayout();
    layout.setUnits(QPageLayout::Inch);
    const QMarginsF minimum = layout.minimumMargins();
    const QMarginsF wanted = m_layout.margins(QPageLayout::Inch);
    // Each side keeps the larger value; a wanted 0.25-inch left margin on a printer whose minimum
    // is 0.3 becomes 0.3.
    printer.setPageMargins(QMarginsF(std::max(wanted.left(), minimum.left()), std::max(wanted.top(), minimum.top()),
                                     std::max(wanted.right(), minimum.right()),
                                     std::max(wanted.bottom(), minimum.bottom())),
                           QPageLayout::Inch);
}

} // namespace pw::client
