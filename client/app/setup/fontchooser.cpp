/*
 * Converts between the stored font-setting text and a `QFont` plus `QColor`, and runs the dialog
 * that edits one setting. `ask` parses the text and remembers both the text and the face the
 * embedded font widget ended up showing. `chosenSetting` uses these remembered values to put back
 * a face that is missing on this machine and to return the original text when nothing changed. The
 * colour list always holds the sixteen standard entries in `kStandardNames` order, and at most one
 * "Custom" entry after them.
 */
#include "fontchooser.h"

#include "client/app/common/windowstate.h"

#include "store/fontsetting.h"

#include <QComboBox>
#include <QDialogButtonBox>
#include <QFontDatabase>
#include <QFontDialog>
#include <QFontInfo>
#include <QHBoxLayout>
#include <QLabel>
#include <QPixmap>
#include <QPushButton>
#include <QVBoxLayout>

#include <cmath>

using namespace Qt::StringLiterals;

namespace pw::client {

namespace {

// The names the font setting stores; the list shows them translated.
constexpr const char *kStandardNames[] = {
    QT_TRANSLATE_NOOP("pw::client::FontChooser", "Black"),  QT_TRANSLATE_NOOP("pw::client::FontChooser", "Maroon"),
    QT_TRANSLATE_NOOP("pw::client::FontChooser", "Green"),  QT_TRANSLATE_NOOP("pw::client::FontChooser", "Olive"),
    QT_TRANSLATE_NOOP("pw::client::FontChooser", "Navy"),   QT_TRANSLATE_NOOP("pw::client::FontChooser", "Purple"),
    QT_TRANSLATE_NOOP("pw::client::FontChooser", "Teal"),   QT_TRANSLATE_NOOP("pw::client::FontChooser", "Gray"),
    QT_TRANSLATE_NOOP("pw::client::FontChooser", "Silver"), QT_TRANSLATE_NOOP("pw::client::FontChooser", "Red"),
    QT_TRANSLATE_NOOP("pw::client::FontChooser", "Lime"),   QT_TRANSLATE_NOOP("pw::client::FontChooser", "Yellow"),
    QT_TRANSLATE_NOOP("pw::client::FontChooser", "Blue"),   QT_TRANSLATE_NOOP("pw::client::FontChooser", "Fuchsia"),
    QT_TRANSLATE_NOOP("pw::client::FontChooser", "Aqua"),   QT_TRANSLATE_NOOP("pw::client::FontChooser", "White")};

QColor toColor(Rgb rgb)
{
    return QColor(rgb.red, rgb.green, rgb.blue);
}

Rgb toRgb(const QColor &colour)
{
    return Rgb{quint8(colour.red()), quint8(colour.green()), quint8(colour.blue())};
}

QIcon swatch(const QColor &colour)
{
    QPixmap pixmap(16, 12);
    pixmap.fill(colour);
    return QIcon(pixmap);
}

} // namespace

ChosenFont parseFontSetting(QStringView setting)
{
    const FontSetting parsed = parseFont(setting);
    QFont font(parsed.name);
    font.setPointSize(parsed.size);
    font.setBold(parsed.bold);
    font.setItalic(parsed.italic);
    font.setUnderline(parsed.underline);
    font.setStrikeOut(parsed.strikeout);
    return {font, toColor(parsed.colour)};
}

QString fontSettingText(const QFont &font, const QColor &colour)
{
    FontSetting setting;
    setting.name = font.family();
    const int points = int(std::lround(font.pointSizeF()));
    // A font sized in pixels reports a point size of -1, so its pixel size is converted at 96 dpi.
    // For example, 16 px gives 16 × 72 / 96 = 12 pt. The size never drops below 1: a pixel size of
    // -1 gives `lround(-0.75)` = -1, which is raised to 1.
    setting.size = points > 0 ? points : std::max(1, int(std::lround(font.pixelSize() * 72.0 / 96.0)));
    setting.bold = font.bold();
    setting.italic = font.italic();
    setting.underline = font.underline();
    setting.strikeout = font.strikeOut();
    setting.colour = toRgb(colour);
    return formatFont(setting);
}

FontChooser::FontChooser(QWidget *parent)
    : QDialog(parent)
{
    setObjectName(u"fontchooser"_s);
    setWindowTitle(tr("Font"));
    setWindowModality(Qt::WindowModal);
    auto *layout = new QVBoxLayout(this);

    // The platform's font chooser, shown inside this dialog so the colour sits beside it.
    m_fonts = new QFontDialog(this);
    // Without buttons the dialog relies on this dialog's own OK and Cancel. The non-native form
    // can be placed inside a layout, which a native dialog cannot.
    m_fonts->setOptions(QFontDialog::NoButtons | QFontDialog::DontUseNativeDialog);
    // Makes the font dialog a child widget inside this window instead of a separate top-level
    // window.
    m_fonts->setWindowFlags(Qt::Widget);
    m_fonts->setSizeGripEnabled(false);
    layout->addWidget(m_fonts);

    auto *colourRow = new QHBoxLayout;
    m_colours = new QComboBox(this);
    m_colours->setObjectName(u"colourlist"_s);
    for (const char *name : kStandardNames) {
        // A name that `standardColour` does not know falls back to a default-constructed `Rgb`
        // instead of failing.
        const QColor colour = toColor(standardColour(QString::fromLatin1(name)).value_or(Rgb{}));
        m_colours->addItem(swatch(colour), tr(name), colour);
    }
    auto *colourLabel = new QLabel(tr("&Color:"), this);
    colourLabel->setBuddy(m_colours);
    colourRow->addWidget(colourLabel);
    colourRow->addWidget(m_colours);
    colourRow->addStretch();
    layout->addLayout(colourRow);

    auto *buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
    buttons->button(QDialogButtonBox::Ok)->setObjectName(u"fontokbtn"_s);
    connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
    layout->addWidget(buttons);
}

void FontChooser::ask(const QString &setting)
{
    const ChosenFont chosen = parseFontSetting(setting);
    m_askedSetting = setting;
    m_asked = chosen.font;
    QFont shown = chosen.font;
    // A face this machine lacks is shown as the face that stands in for it when printing,
    // so its size and styles show too.
    if (!QFontDatabase::families().contains(shown.family()))
        shown.setFamily(QFontInfo(chosen.font).family());
    m_fonts->setCurrentFont(shown);
    // Records the family the widget actually shows, which may differ from the one requested, so
    // `chosenSetting` can tell whether the user changed it.
    m_askedFamilyShown = m_fonts->currentFont().family();
    selectColour(chosen.colour);
    focusFirstInput(m_fonts);
    // `open` returns at once because the dialog is window-modal. The result arrives through
    // `accepted`/`finished`.
    open();
}

void FontChooser::selectColour(const QColor &colour)
{
    // A custom colour from an earlier choice goes; this one's custom colour comes.
    if (m_colours->count() > int(std::size(kStandardNames)))
        m_colours->removeItem(m_colours->count() - 1);
    // `findData` compares colours, so a value equal to a standard colour selects that entry and no
    // "Custom" entry is added.
    int index = m_colours->findData(colour);
    if (index < 0) {
        m_colours->addItem(swatch(colour), tr("Custom"), colour);
        index = m_colours->count() - 1;
    }
    m_colours->setCurrentIndex(index);
}

QString FontChooser::chosenSetting() const
{
    QFont font = m_fonts->currentFont();
    // A face missing on this machine is shown as its nearest match; left alone, the
    // setting keeps the face it names.
    if (font.family() == m_askedFamilyShown)
        font.setFamily(m_asked.family());
    const QString chosen = fontSettingText(font, m_colours->currentData().value<QColor>());
    // Unchanged, the setting keeps its own wording.
    return parseFont(chosen) == parseFont(m_askedSetting) ? m_askedSetting : chosen;
}

} // namespace pw::client
