/*
 * Previews a ReportDocument in a window and sends it to a printer. The preview widget paints
 * through m_previewPrinter and asks for pages with paintRequested, which calls
 * ReportDocument::print; sending uses a second printer taken per request and a non-blocking
 * QPrintDialog. Both printers get the PrintSetup layout first. The page label and zoom text are
 * refreshed whenever the preview changes, and the first show lays the pages out, sets 100% and
 * goes to page one.
 */
#include "reportpreviewdialog.h"

#include "client/core/clientmessages.h"

#include "client/app/reports/printsetup.h"
#include "client/app/reports/reportdocument.h"

#include "client/core/setuptexts.h"
#include "gui/helpwindow.h"
#include "gui/printing.h"
#include "gui/prompt.h"
#include "gui/waitcursor.h"

#include <QApplication>
#include <QComboBox>
#include <QGraphicsView>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPrintDialog>
#include <QPrintPreviewWidget>
#include <QPrinter>
#include <QPushButton>
#include <QScrollBar>
#include <QStyle>
#include <QToolButton>
#include <QVBoxLayout>

using namespace Qt::StringLiterals;

namespace pw::client {

namespace {

constexpr int kHelpTopic = 1036;
// Zoom factors of the first six zoom-box entries, in order; the enum numbers the three fit entries
// that follow.
constexpr int kPercents[] = {200, 175, 150, 125, 100, 50};
enum { kFitToWidth = 6, kFitToHeight = 7, kWholePage = 8 };

} // namespace

ReportPreviewDialog::ReportPreviewDialog(std::unique_ptr<ReportDocument> document, const PrintSetup &printSetup,
                                         QWidget *parent)
    : QDialog(parent, Qt::Window)
    , m_document(std::move(document))
    , m_printSetup(printSetup)
    , m_previewPrinter(gui::Printing::printer())
{
    setObjectName(u"reportpreviewdialog"_s);
    setWindowTitle(tr("Display/Print"));
    setWindowModality(Qt::WindowModal);
    // The dialog deletes itself on close, and the document with it.
    setAttribute(Qt::WA_DeleteOnClose);
    m_printSetup.applyTo(*m_previewPrinter);

    auto *layout = new QVBoxLayout(this);
    auto *bar = new QHBoxLayout;
    m_pageInfo = new QLabel(this);
    m_pageInfo->setObjectName(u"pageinfo"_s);
    // Wide enough for "9999 of 9999", so the bar does not shift as page numbers grow.
    m_pageInfo->setMinimumWidth(m_pageInfo->fontMetrics().horizontalAdvance(tr("%1 of %2").arg(9999).arg(9999)));
    auto *previous = new QToolButton(this);
    previous->setObjectName(u"prevbtn"_s);
    previous->setIcon(style()->standardIcon(QStyle::SP_ArrowLeft));
    previous->setToolTip(tr("Previous page"));
    auto *next = new QToolButton(this);
    next->setObjectName(u"nextbtn"_s);
    next->setIcon(style()->standardIcon(QStyle::SP_ArrowRight));
    next->setToolTip(tr("Next page"));
    auto *send = new QPushButton(tr("Send to Printer"), this);
    send->setObjectName(u"printbtn"_s);
    m_zoom = new QComboBox(this);
    m_zoom->setObjectName(u"zoomlist"_s);
    m_zoom->addItems({u"200%"_s, u"175%"_s, u"150%"_s, u"125%"_s, u"100%"_s, u"50%"_s, tr("Fit To Width"),
                      tr("Fit To Height"), tr("Whole Page")});
    // Editable only so that it can show the zoom a fit gives; the text is not typed in.
    m_zoom->setEditable(true);
    m_zoom->lineEdit()->setReadOnly(true);
    m_zoom->setInsertPolicy(QComboBox::NoInsert);
    auto *close = new QPushButton(tr("Close"), this);
    close->setObjectName(u"closebtn"_s);
    auto *help = new QPushButton(tr("Help"), this);
    help->setObjectName(u"helpbtn"_s);
    for (QPushButton *b : {send, close, help})
        b->setAutoDefault(false);
    bar->addWidget(m_pageInfo);
    bar->addWidget(previous);
    bar->addWidget(next);
    bar->addSpacing(12);
    bar->addWidget(send);
    bar->addWidget(m_zoom);
    bar->addStretch();
    bar->addWidget(close);
    bar->addWidget(help);
    layout->addLayout(bar);

    m_preview = new QPrintPreviewWidget(m_previewPrinter.get(), this);
    m_preview->setObjectName(u"preview"_s);
    m_preview->setViewMode(QPrintPreviewWidget::SinglePageView);
    layout->addWidget(m_preview, 1);
    resize(760, 640);

    connect(m_preview, &QPrintPreviewWidget::paintRequested, this, &ReportPreviewDialog::print);
    connect(m_preview, &QPrintPreviewWidget::previewChanged, this, [this] {
        m_pageInfo->setText(pageLabel());
        updateZoomText();
    });
    connect(previous, &QToolButton::clicked, this, &ReportPreviewDialog::previousPage);
    connect(next, &QToolButton::clicked, this, &ReportPreviewDialog::nextPage);
    connect(m_zoom, &QComboBox::activated, this, &ReportPreviewDialog::zoomTo);
    connect(send, &QPushButton::clicked, this, &ReportPreviewDialog::sendToPrinter);
    connect(close, &QPushButton::clicked, this, &QDialog::close);
    connect(help, &QPushButton::clicked, this, [this] {
        auto *window = new gui::HelpWindow(this);
        window->setAttribute(Qt::WA_DeleteOnClose);
        window->showTopic(kHelpTopic);
    });
}

ReportPreviewDialog::~ReportPreviewDialog()
{
    // The preview and a print dialog still open paint on the printers: they go first.
    delete m_printDialog;
    delete m_preview;
}

void ReportPreviewDialog::showEvent(QShowEvent *event)
{
    QDialog::showEvent(event);
    // Setup runs on the first show only; later shows keep the page and zoom.
    if (m_shown)
        return;
    m_shown = true;
    // Lays the pages out before the zoom and page are set.
    m_preview->updatePreview();
    m_preview->setZoomMode(QPrintPreviewWidget::CustomZoom);
    m_preview->setZoomFactor(1.0);
    showPage(1);
    // The preview keeps its centre when zooming: start at the page's top left instead.
    if (auto *view = m_preview->findChild<QGraphicsView *>()) {
        view->horizontalScrollBar()->setValue(view->horizontalScrollBar()->minimum());
        view->verticalScrollBar()->setValue(view->verticalScrollBar()->minimum());
    }
    updateZoomText();
}

int ReportPreviewDialog::currentPage() const
{
    return m_preview->currentPage();
}

int ReportPreviewDialog::pageCount() const
{
    return m_preview->pageCount();
}

QString ReportPreviewDialog::pageLabel() const
{
    return tr("%1 of %2").arg(currentPage()).arg(pageCount());
}

QString ReportPreviewDialog::zoomText() const
{
    return m_zoom->currentText();
}

void ReportPreviewDialog::showPage(int page)
{
    m_preview->setCurrentPage(page);
    m_pageInfo->setText(pageLabel());
}

void ReportPreviewDialog::previousPage()
{
    // At the first or last page an error is shown.
    if (currentPage() <= 1) {
        gui::Prompt::error(this, qs(text::kNoMorePages));
        return;
    }
    showPage(currentPage() - 1);
}

void ReportPreviewDialog::nextPage()
{
    if (currentPage() >= pageCount()) {
        gui::Prompt::error(this, qs(text::kNoMorePages));
        return;
    }
    showPage(currentPage() + 1);
}

void ReportPreviewDialog::zoomTo(int entry)
{
    // Entries 0 to 5 index kPercents; entry 1 gives 175 / 100 = 1.75.
    if (entry >= 0 && entry < int(std::size(kPercents))) {
        m_preview->setZoomMode(QPrintPreviewWidget::CustomZoom);
        m_preview->setZoomFactor(kPercents[entry] / 100.0);
    } else if (entry == kFitToWidth) {
        m_preview->setZoomMode(QPrintPreviewWidget::FitToWidth);
    } else if (entry == kWholePage) {
        m_preview->setZoomMode(QPrintPreviewWidget::FitInView);
    } else if (entry == kFitToHeight) {
        // The preview fits width or the whole page; the height is fitted here, with the
        // page's shadow and a little room as the preview leaves around a page.
        const auto *view = m_preview->findChild<QGraphicsView *>();
        // Paper height in inches times the widget's vertical dpi is the page height on screen at
        // 100%; 11 inches at 96 dpi is 1056 pixels.
        const qreal paperHeight = m_previewPrinter->paperRect(QPrinter::Inch).height() * logicalDpiY();
        if (view && paperHeight > 0) {
            // With a 700-pixel viewport and that page, (700 - 10) / (1056 * 1.03) is about 0.63.
            const qreal scale = (view->viewport()->height() - 10) / (paperHeight * 1.03);
            m_preview->setZoomMode(QPrintPreviewWidget::CustomZoom);
            // The zoom is kept at 5% or more; without a view or a paper height the zoom stays as
            // it was.
            m_preview->setZoomFactor(std::max(scale, 0.05));
        }
    }
    updateZoomText();
}

void ReportPreviewDialog::updateZoomText()
{
    // Shows the actual factor, so a fit choice shows the percentage it produced rather than its
    // name.
    m_zoom->setEditText(QString::number(qRound(m_preview->zoomFactor() * 100)) + u'%');
}

void ReportPreviewDialog::print(QPrinter *printer)
{
    // The page count print returns is not needed here; the preview counts pages itself.
    m_document->print(printer);
}

void ReportPreviewDialog::sendToPrinter()
{
    if (pageCount() < 1) {
        gui::Prompt::error(this, qs(text::kNothingToPrint));
        return;
    }
    // A print dialog left open from an earlier request is deleted before its printer is replaced.
    delete m_printDialog;
    m_outputPrinter = gui::Printing::printer();
    m_printSetup.applyTo(*m_outputPrinter);
    auto *dialog = new QPrintDialog(m_outputPrinter.get(), this);
    m_printDialog = dialog;
    dialog->setObjectName(u"printdialog"_s);
    dialog->setAttribute(Qt::WA_DeleteOnClose);
    connect(dialog, &QDialog::finished, this, [this](int result) {
        if (result != QDialog::Accepted) {
            gui::Prompt::information(this, qs(text::kPrintingCanceled));
            return;
        }
        int printed = 0;
        {
            gui::WaitCursor wait;
            // Printing runs only after the dialog is accepted, with the options chosen in it on
            // m_outputPrinter.
            printed = m_document->print(m_outputPrinter.get());
        }
        // print gives 0 when it could not paint on the printer.
        if (printed == 0)
            gui::Prompt::error(this, qs(text::kReportBuildError));
    });
    dialog->open();
}

} // namespace pw::client
