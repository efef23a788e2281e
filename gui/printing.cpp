/*
 * Makes the printers for printouts and tells whether one can print; pdfOutput and noPrinter are
 * shared by the whole program, so a test's setting holds for every later printer() and canPrint()
 * call.
 */
#include "printing.h"

#include <QPrinter>

namespace pw::gui {

namespace {

QString pdfOutput;
bool noPrinter = false;

} // namespace

std::unique_ptr<QPrinter> Printing::printer()
{
    auto printer = std::make_unique<QPrinter>(QPrinter::HighResolution);
    if (!pdfOutput.isEmpty()) {
        printer->setOutputFormat(QPrinter::PdfFormat);
        printer->setOutputFileName(pdfOutput);
    }
    return printer;
}

bool Printing::canPrint(const QPrinter &printer)
{
    // A PDF printer needs only a file name; noPrinter does not affect it.
    if (printer.outputFormat() == QPrinter::PdfFormat)
        return !printer.outputFileName().isEmpty();
    return !noPrinter && printer.isValid() && !printer.printerName().isEmpty();
}

void Printing::setNoPrinter(bool on)
{
    noPrinter = on;
}

void Printing::setPdfOutput(const QString &path)
{
    pdfOutput = path;
}

} // namespace pw::gui
