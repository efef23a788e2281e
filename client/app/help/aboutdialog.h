#pragma once

#include <QDialog>

namespace pw::client {

// The program's picture, version and notices, and a link to the maker's
// home page. Made for one showing; the main window waits behind it.
class AboutDialog final : public QDialog
{
    Q_OBJECT

public:
    explicit AboutDialog(QWidget *parent);
    // The link label's click.
    void openHomePage();
};

} // namespace pw::client
