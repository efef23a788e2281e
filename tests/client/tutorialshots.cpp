// Renders the pictures of the tutorial pages from the real windows, offscreen:
//   QT_QPA_PLATFORM=offscreen build/tests/pw_tutorialshots resources/tutorial
// Each window is drawn with QWidget::grab and kept small (scaled, PNG).
#include "support/fakelinkserver.h"
#include "support/testhome.h"

#include "clienthome.h"

#include "client/app/editor/urllisteditor.h"
#include "client/app/main/mainwindow.h"
#include "client/app/main/urltree.h"
#include "client/app/setup/setupdialog.h"
#include "client/app/wizards/bookmarkimportwizard.h"
#include "client/app/wizards/gettingstarteddialog.h"
#include "client/app/wizards/linkwizard.h"
#include "client/app/wizards/urllibrarywizard.h"
#include "client/core/newentry.h"

#include <QApplication>
#include <QCheckBox>
#include <QDir>
#include <QLineEdit>
#include <QListWidget>
#include <QTextStream>

using namespace Qt::StringLiterals;

namespace {

// Pending events are processed first so that windows just shown, expanded or filled in have
// finished their layout and painting before the grab. Images wider than 460 pixels are scaled to
// 460 with the aspect ratio kept, and every image is reduced to an 8-bit indexed palette and saved
// at PNG compression level 9. The result is false when the file cannot be written.
bool save(QWidget *widget, const QString &file)
{
    QCoreApplication::processEvents();
    QImage image = widget->grab().toImage();
    if (image.width() > 460)
        image = image.scaledToWidth(460, Qt::SmoothTransformation);
    // ThresholdDither maps each pixel to a palette colour without dithering patterns, and
    // AvoidDither dithers only when the image has more colours than the palette holds, so flat
    // window areas stay uniform and compress well.
    image = image.convertToFormat(QImage::Format_Indexed8, Qt::ThresholdDither | Qt::AvoidDither);
    return image.save(file, "PNG", 9);
}

} // namespace

int main(int argc, char *argv[])
{
    QApplication app(argc, argv);
    // Without an output folder nothing is drawn and the status is 2.
    if (argc < 2) {
        QTextStream(stderr) << "usage: pw_tutorialshots <output folder>\n";
        return 2;
    }
    // The trailing slash lets every picture's file name be appended directly.
    const QString out = QDir(QString::fromLocal8Bit(argv[1])).absolutePath() + u'/';
    QDir().mkpath(out);
    // The build's bin folder sits beside the folder that holds this program.
    const QString resources = QDir(QCoreApplication::applicationDirPath() + u"/../bin"_s).absolutePath();

    pwtest::FakeLinkServer server;
    // The client's home is prepared with the fake server's port, so the main window has a link to
    // talk to without a real wardserv.
    pwtest::ClientHome client(server.port());
    // The library of the build, so the wizards show the real categories.
    QDir().mkpath(client.home.path(u"install/wizdata"_s));
    for (const QString &file : QDir(resources + u"/wizdata"_s).entryList(QDir::Files))
        QFile::copy(resources + u"/wizdata/"_s + file, client.home.path(u"install/wizdata/"_s) + file);
    client.addLists({u"Security_Advisories"_s, u"Weather"_s});
    // The index lines end in CRLF, and tabs place each entry beneath the one before it, so the
    // expanded tree shows QuickStart and Weather under Pagewarden and Security_Advisories under
    // QuickStart.
    client.writeIndex("Pagewarden\r\n\tQuickStart\r\n\t\tSecurity_Advisories\r\n\tWeather\r\n");

    pw::client::MainWindow window;
    // If the start-up sequence fails, the program ends with status 1 before any picture is taken.
    if (!window.startUp())
        return 1;
    window.clientSettings().setShowFirst(true);
    window.show();
    window.tree()->expandAll();
    bool ok = save(&window, out + u"main.png"_s);

    auto *start = new pw::client::GettingStartedDialog(window.listContext(), &window);
    start->show();
    // save is called before the && so that a failed earlier picture never short-circuits later
    // ones: every picture is still attempted, and ok only records whether all of them succeeded.
    ok = save(start, out + u"gettingstarted.png"_s) && ok;
    start->reject();

    // Two entries are appended so that the editor's picture shows a list with content.
    pw::client::UrlListEditor *editor = window.openListEditor({});
    const pw::Settings &settings = window.clientSettings().settings();
    editor->appendEntry(
        pw::client::newEntry(settings, u"https://www.debian.org/security/"_s, u"Debian security advisories"_s));
    editor->appendEntry(pw::client::newEntry(settings, u"https://www.kernel.org/"_s, u"Linux kernel releases"_s));
    ok = save(editor, out + u"editor.png"_s) && ok;

    editor->openUrlLibrary();
    // Each wizard is looked up as a child of the editor after it is opened; if none is found, its
    // picture is skipped and ok is left unchanged.
    if (auto *library = editor->findChild<pw::client::UrlLibraryWizard *>()) {
        ok = save(library, out + u"library.png"_s) && ok;
        library->reject();
    }
    editor->openLinkWizard();
    if (auto *links = editor->findChild<pw::client::LinkWizard *>()) {
        // The link wizard's fields are filled in by object name. Of the three rows, only the
        // releases page is checked, to show a partial selection.
        links->findChild<QLineEdit *>(u"urltoget"_s)->setText(u"https://www.kernel.org/"_s);
        auto *list = links->findChild<QListWidget *>(u"displayurls"_s);
        for (const QString &url :
             {u"https://www.kernel.org/category/releases.html"_s, u"https://www.kernel.org/category/about.html"_s,
              u"https://www.kernel.org/feeds/kdist.xml"_s}) {
            auto *row = new QListWidgetItem(url, list);
            row->setFlags(row->flags() | Qt::ItemIsUserCheckable);
            row->setCheckState(url.contains(u"releases"_s) ? Qt::Checked : Qt::Unchecked);
        }
        ok = save(links, out + u"linkwizard.png"_s) && ok;
        links->reject();
    }
    editor->openBookmarks();
    if (auto *bookmarks = editor->findChild<pw::client::BookmarkImportWizard *>()) {
        bookmarks->findChild<QCheckBox *>(u"firefox"_s)->setChecked(true);
        ok = save(bookmarks, out + u"bookmarks.png"_s) && ok;
        bookmarks->reject();
    }
    editor->setModified(false);
    editor->close();

    window.setupDialog()->showSetup();
    ok = save(window.setupDialog(), out + u"setup.png"_s) && ok;
    window.setupDialog()->hide();
    // The status is 0 only when every picture was written.
    return ok ? 0 : 1;
}
