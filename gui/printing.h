#pragma once

#include <QString>

#include <memory>

class QPrinter;

namespace pw::gui {

// Where printouts go: the desktop's default printer, or, for tests, a PDF file.
class Printing
{
public:
    static std::unique_ptr<QPrinter> printer();
    // Whether `printer` reaches a printer (or the PDF file of a test): without one set up,
    // printing would write nowhere.
    static bool canPrint(const QPrinter &printer);
    static void setPdfOutput(const QString &path);
    // Tests: the desktop has no printer (a PDF output set still prints).
    static void setNoPrinter(bool on);
};

} // namespace pw::gui
