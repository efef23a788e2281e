// Every input of the dialogs a user fills in has a name of its own for assistive
// technology: a screen reader must never announce two fields alike, or a field by the
// title of the box around it.
#include "startedclient.h"

#include "client/app/editor/urlentrydialog.h"
#include "client/app/editor/urllisteditor.h"
#include "client/app/setup/setupdialog.h"

#include <QAbstractButton>
#include <QAccessible>
#include <QComboBox>
#include <QFontDialog>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QSpinBox>
#include <QtTest>

using namespace Qt::StringLiterals;

namespace {

bool isInput(const QWidget *w)
{
    if (qobject_cast<const QLineEdit *>(w) || qobject_cast<const QPlainTextEdit *>(w)
        || qobject_cast<const QComboBox *>(w) || qobject_cast<const QAbstractSpinBox *>(w))
        return true;
    const auto *button = qobject_cast<const QAbstractButton *>(w);
    return button && button->isCheckable();
}

// The inputs of `dialog` whose accessible name is empty or shared with another input.
QStringList unnamedOrAlike(QWidget *dialog)
{
    QHash<QString, QStringList> byName;
    for (QWidget *w : dialog->findChildren<QWidget *>()) {
        // A combo box's own line edit is part of the combo box; the font chooser's fields
        // are Qt's own dialog's, named by Qt.
        if (!isInput(w) || qobject_cast<QComboBox *>(w->parentWidget())
            || qobject_cast<QAbstractSpinBox *>(w->parentWidget()) || qobject_cast<QFontDialog *>(w->window())
            || w->parentWidget()->inherits("QFontDialog") || w->window() != dialog)
            continue;
        QAccessibleInterface *a = QAccessible::queryAccessibleInterface(w);
        const QString name = a ? a->text(QAccessible::Name).trimmed() : QString();
        const QWidget *named = w;
        while (named && named->objectName().isEmpty())
            named = named->parentWidget();
        byName[name].append(QString::fromLatin1(w->metaObject()->className()) + u" in "_s
                            + (named ? named->objectName() : QString()));
    }
    QStringList wrong;
    for (auto it = byName.cbegin(); it != byName.cend(); ++it) {
        if (it.key().isEmpty() || it.value().size() > 1)
            wrong.append(u"\"%1\": %2"_s.arg(it.key(), it.value().join(u", "_s)));
    }
    wrong.sort();
    return wrong;
}

} // namespace

class TestAccessibleNames : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void urlEntryDialog()
    {
        pwtest::StartedClient f;
        f.start();
        pw::client::UrlListEditor *editor = f.window->openListEditor({});
        editor->addUrl();
        auto *dialog = editor->findChild<pw::client::UrlEntryDialog *>();
        QVERIFY(dialog);
        const QStringList wrong = unnamedOrAlike(dialog);
        QVERIFY2(wrong.isEmpty(), qPrintable(wrong.join(u'\n')));
        static_cast<QDialog *>(dialog)->reject();
        editor->setModified(false);
        editor->close();
    }

    void setupDialog()
    {
        pwtest::StartedClient f;
        f.start();
        pw::client::SetupDialog *setup = f.window->setupDialog();
        setup->showSetup();
        const QStringList wrong = unnamedOrAlike(setup);
        QVERIFY2(wrong.isEmpty(), qPrintable(wrong.join(u'\n')));
        setup->reject();
    }
};

QTEST_MAIN(TestAccessibleNames)
#include "tst_accessiblenames.moc"
