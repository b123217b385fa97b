// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: 2026 The Nuvalet authors
// What a label shows of a text from anywhere: the markup kept looks exactly as QLabel shows
// it, the rest goes, and no text shows more than a popup can.
#include <Nuvalet/NotificationText.h>

#include <QDir>
#include <QHash>
#include <QImage>
#include <QLabel>
#include <QTemporaryDir>
#include <QTest>
#include <QTextDocument>
#include <QUrl>

namespace {

using Tarkel::Nuvalet::SetNotificationText;

// Stands after the characters kept and is not counted among them: a text cut to 256 characters
// shows 257 with it.
const QChar Ellipsis(0x2026);
// The characters shown of a text, as INotification documents them.
constexpr int MaximumLength = 256;
// Qt's own image of a file, in the resources of every Qt Widgets application.
const QString QtResourceImage
    = QStringLiteral(":/qt-project.org/styles/commonstyle/images/file-16.png");

// Gives both labels of a comparison the same width and word wrap, so that their lines break alike,
// and lets the height follow from the text. grab() paints the label without showing it on screen.
QImage Rendered(QLabel& label)
{
    label.setWordWrap(true);
    label.setFixedWidth(350);
    label.adjustSize();
    return label.grab().toImage();
}

// The label as the library fills it.
std::unique_ptr<QLabel> Filled(const QString& text)
{
    // The label has no parent, so the caller owns it through the pointer.
    auto label = std::make_unique<QLabel>();
    SetNotificationText(label.get(), text);
    return label;
}

// What the label's text shows, as a screen reader reads it.
QString Shown(const QLabel& label)
{
    // Plain text is taken as it is, since a "<" in it is an ordinary character. Parsing it as HTML
    // would swallow whatever looks like a tag.
    if (label.textFormat() == Qt::PlainText)
        return label.text();
    QTextDocument document;
    // Parsing drops the tags and resolves the entities, so "&amp;" comes back as "&", the way a
    // reader sees it.
    document.setHtml(label.text());
    return document.toPlainText();
}

// Tables in the label's text, nested in one another.
int TableDepth(const QString& html)
{
    // For a table inside a table the depth runs 1, 2, 1, 0 and the result is 2. Two tables one
    // after the other give 1.
    int depth = 0;
    int deepest = 0;
    for (qsizetype at = html.indexOf(QLatin1Char('<')); at >= 0;
         at = html.indexOf(QLatin1Char('<'), at + 1)) {
        // The tag's end is left open because attributes may follow. Near the end of the text mid()
        // returns a shorter string, which simply does not match.
        if (html.mid(at, 6) == QLatin1String("<table"))
            deepest = std::max(deepest, ++depth);
        else if (html.mid(at, 8) == QLatin1String("</table>"))
            --depth;
    }
    return deepest;
}

} // namespace

class NotificationTextTest : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void initTestCase();
    void keptMarkup_data();
    void keptMarkup();
    void textFormat_data();
    void textFormat();
    void limits_data();
    void limits();
    void images_data();
    void images();
    void nullLabel();

private:
    // Writes the image as a PNG file into the folder, followed by the given number of zero bytes,
    // and returns its path, or an empty string on failure.
    QString Save(const QString& name, const QImage& image, qint64 padding = 0);

    // Deletes itself and the files in it when the test object is destroyed, so it has to live as
    // long as the tests use them.
    QTemporaryDir folder;
    QHash<QString, QString> files; // by the placeholder the data tables use
};

QString NotificationTextTest::Save(const QString& name, const QImage& image, qint64 padding)
{
    const QString path = folder.filePath(name);
    QFile file(path);
    // Nothing here can fail the test directly: the empty path is what initTestCase() looks for.
    if (!file.open(QIODevice::WriteOnly) || !image.save(&file, "PNG"))
        return {};
    // A decoder stops at the image's end: what follows only makes the file larger.
    file.write(QByteArray(padding, '\0'));
    return path;
}

// Runs once before the other tests. The sizes are chosen around the limits that images() checks:
// the icon has 256 pixels, the large image 300 x 300 = 90,000, over 65,536, and the quarter 128 x
// 128 = 16,384, exactly a fourth of it. The padded file is a valid icon with 1 MiB added, so it is
// over 1 MiB.
void NotificationTextTest::initTestCase()
{
    QVERIFY(folder.isValid());
    QImage icon(16, 16, QImage::Format_ARGB32);
    icon.fill(Qt::red);
    QImage large(300, 300, QImage::Format_ARGB32);
    large.fill(Qt::blue);
    // Only its pixel count matters, not what it shows.
    const QImage quarter = large.copy(0, 0, 128, 128);
    files = {
        { QStringLiteral("%ICON%"), Save(QStringLiteral("icon.png"), icon) },
        { QStringLiteral("%LARGE%"), Save(QStringLiteral("large.png"), large) },
        { QStringLiteral("%QUARTER%"), Save(QStringLiteral("quarter.png"), quarter) },
        { QStringLiteral("%PADDED%"), Save(QStringLiteral("padded.png"), icon, 1 << 20) },
        { QStringLiteral("%TEXT%"), folder.filePath(QStringLiteral("text.png")) },
    };
    for (const QString& path : std::as_const(files))
        QVERIFY(!path.isEmpty());
    // Carries the name of an image but holds text, so its name alone would let it through.
    QFile text(files.value(QStringLiteral("%TEXT%")));
    QVERIFY(text.open(QIODevice::WriteOnly));
    text.write("not an image");
    // Added afterwards because it is made from the path already stored for the icon.
    files.insert(QStringLiteral("%ICONURL%"),
        QUrl::fromLocalFile(files.value(QStringLiteral("%ICON%"))).toString());
    // Without this resource the rows that use it would test nothing, so it is checked here once,
    // where the cause is plain.
    QVERIFY(QFile::exists(QtResourceImage));
}

// The rows have to stay within the limits that limits() checks, 256 characters and 64 for a word.
// A text that is cut could not look as QLabel shows it.
void NotificationTextTest::keptMarkup_data()
{
    QTest::addColumn<QString>("text");

    QTest::newRow("plain") << QStringLiteral("Backup finished: 1,204 files, 3 minutes.");
    // Qt looks for a tag only before the first line break, so this is plain text and the tags
    // appear as written.
    QTest::newRow("plain with markup after the first line")
        << QStringLiteral("Two lines\n<b>not</b> bold");
    QTest::newRow("bold, italic, underline")
        << QStringLiteral("<b>bold</b> <strong>strong</strong> <i>italic</i> <em>em</em> "
                          "<u>underline</u>");
    QTest::newRow("strike-through") << QStringLiteral("<s>gone</s> <strike>old</strike> price");
    QTest::newRow("code") << QStringLiteral("run <code>make install</code> or <tt>ninja</tt>");
    QTest::newRow("line breaks") << QStringLiteral("<b>one</b><br>two<br/>three<br />four");
    QTest::newRow("paragraphs") << QStringLiteral("<p>First paragraph.</p><p>Second one.</p>");
    // Includes a bare ampersand and an unknown entity, which have to come out just as QLabel
    // treats them.
    QTest::newRow("entities") << QStringLiteral(
        "<i>Tom</i> &amp; Jerry &lt;tom@example.org&gt; &copy; &#8364;5 "
        "&#x263A; &nbsp;&quot;q&quot; & bare &unknown;");
    QTest::newRow("colours on spans")
        << QStringLiteral("<span style=\"color:#c00000\">red</span> <span "
                          "style='background-color: yellow; color: rgb(0,0,255)'>blue</span>");
    QTest::newRow("fonts on spans")
        << QStringLiteral("<span style=\"font-family:monospace; font-size:14pt; "
                          "font-weight:600; font-style:italic\">mono</span> <span "
                          "style=\"font-size:20px\">big</span>");
    // The second element has an attribute value without quotes.
    QTest::newRow("font element") << QStringLiteral(
        "<font color=\"green\" face=\"serif\" size=\"+1\">green</font> "
        "<font size=2>small</font>");
    QTest::newRow("links") << QStringLiteral(
        "See <a href=\"https://example.org/notes?a=1&amp;b=2\">the notes</a> "
        "or <a href='mailto:me@example.org'>write</a>.");
    QTest::newRow("short lists") << QStringLiteral(
        "Changes:<ul><li>faster</li><li><b>safer</b></li></ul>"
        "<ol type=\"1\"><li>one</li><li>two</li></ol>");
    QTest::newRow("nested lists") << QStringLiteral(
        "<ul><li>a<ul><li>b<ul><li>c</li></ul></li></ul></li></ul>");
    QTest::newRow("heading and quote")
        << QStringLiteral("<h3>Heading</h3><blockquote>quoted</blockquote>");
    QTest::newRow("small table") << QStringLiteral(
        "<table border=\"1\" cellpadding=\"2\"><tr><th>a</th><td "
        "bgcolor=\"#eeeeee\">b</td></tr><tr><td colspan=\"2\">c</td></tr></table>");
    QTest::newRow("resource image") << QStringLiteral("<img src=\"%1\"> file").arg(QtResourceImage);
    // The resource path begins with ":/", so putting "qrc" before it gives a URL that starts with
    // "qrc:/".
    QTest::newRow("resource image as a URL")
        << QStringLiteral("<img src=\"qrc%1\" width=\"32\" height=\"32\"> file")
               .arg(QtResourceImage);
    // convertFromPlainText() escapes the text and wraps it in a paragraph. The label thus gets
    // rich text that shows the characters a <b> & c.
    QTest::newRow("escaped by the host") << Qt::convertFromPlainText(QStringLiteral("a <b> & c"));
    QTest::newRow("right to left") << QStringLiteral("<p dir=\"rtl\">")
            + QString::fromUtf8("שלום <b>עולם</b>") + QStringLiteral("</p>");
    QTest::newRow("a whole document")
        << QStringLiteral("<!DOCTYPE html><html><body><!-- note --><p align=\"center\">centred"
                          "</p></body></html>");
}

// Kept markup renders pixel for pixel as QLabel renders the text as it stands.
void NotificationTextTest::keptMarkup()
{
    QFETCH(QString, text);

    // This label decides the format for itself, which is the default of QLabel, and serves as the
    // model for the filled one.
    QLabel plain(text);
    const auto filled = Filled(text);
    QCOMPARE(filled->textFormat(), Qt::mightBeRichText(text) ? Qt::RichText : Qt::PlainText);
    const QImage expected = Rendered(plain);
    const QImage actual = Rendered(*filled);
    // Compared first because a failure then names both sizes, while two unequal images only give a
    // failed check. The message after it prints the markup the label was given.
    QCOMPARE(actual.size(), expected.size());
    QVERIFY2(actual == expected, qPrintable(filled->text()));
}

// The same decision as Qt's: what it takes for plain text stays plain and is never parsed.
void NotificationTextTest::textFormat_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<Qt::TextFormat>("format");

    QTest::newRow("empty") << QString() << Qt::PlainText;
    QTest::newRow("words") << QStringLiteral("Disk full") << Qt::PlainText;
    QTest::newRow("a less-than sign") << QStringLiteral("a < b") << Qt::PlainText;
    // Qt takes "< b and c >" for a tag.
    QTest::newRow("a less-than sign, then a greater-than sign")
        << QStringLiteral("a < b and c > d") << Qt::RichText;
    QTest::newRow("markup after the first line")
        << QStringLiteral("line\n<img src=\"/dev/zero\">") << Qt::PlainText;
    QTest::newRow("not a tag") << QStringLiteral("<3 you>") << Qt::PlainText;
    // A tag counts only if Qt knows the element, so the angle brackets are shown.
    QTest::newRow("unknown element") << QStringLiteral("<blink>x</blink>") << Qt::PlainText;
    // No real tag is needed: the escaped bracket is enough for rich text, and the label then shows
    // it unescaped.
    QTest::newRow("an escaped tag") << QStringLiteral("a &lt;b&gt;") << Qt::RichText;
    QTest::newRow("doctype") << QStringLiteral("<!DOCTYPE html>x") << Qt::RichText;
    QTest::newRow("leading spaces") << QStringLiteral("   <b>x</b>") << Qt::RichText;
    // Only the first 8192 characters are read: the text is cut long before its markup.
    QTest::newRow("a tag after 8192 characters")
        << QString(9000, QLatin1Char('a')) + QStringLiteral("<b>x</b>") << Qt::PlainText;
}

// Checks the format, and that a short plain text arrives unchanged, angle brackets included.
void NotificationTextTest::textFormat()
{
    QFETCH(QString, text);
    QFETCH(Qt::TextFormat, format);

    const auto label = Filled(text);
    QCOMPARE(label->textFormat(), format);
    // Longer plain texts are cut, so they cannot be compared with the original; limits() covers
    // those.
    if (format == Qt::PlainText && text.size() <= MaximumLength)
        QCOMPARE(label->text(), text);
    // What Qt takes for plain text is never taken for rich text.
    if (!Qt::mightBeRichText(text))
        QCOMPARE(format, Qt::PlainText);
}

void NotificationTextTest::limits_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("shown");

    // 64 times "abc " is exactly 256 characters, the longest text shown whole. It ends with a
    // space, so a character added to it starts a new word and meets only the limit of the whole
    // text.
    const QString full = QStringLiteral("abc ").repeated(MaximumLength / 4);
    QTest::newRow("plain, 256 characters") << full << full;
    QTest::newRow("plain, 257 characters") << full + QLatin1Char('b') << full + Ellipsis;
    QTest::newRow("plain, a megabyte")
        << QStringLiteral("abc ").repeated(1 << 18) << full + Ellipsis;
    const QString pair = QString::fromUtf8("\xF0\x9F\x98\x80"); // one character, two QChars
    // 255 characters, so the first pair is the 256th and is kept whole although it takes two
    // QChars. The second pair is over the limit and gives way to the ellipsis. Counting QChars
    // would split the first pair.
    const QString allButOne = full.left(MaximumLength - 1);
    QTest::newRow("plain, a surrogate pair at the cut")
        << allButOne + pair + pair << allButOne + pair + Ellipsis;
    QTest::newRow("plain, a word of 64 characters")
        << QString(64, QLatin1Char('w')) << QString(64, QLatin1Char('w'));
    // A long word is cut by itself: the text goes on after its ellipsis.
    QTest::newRow("plain, a word of 65 characters")
        << QString(65, QLatin1Char('w')) + QStringLiteral(" next")
        << QString(64, QLatin1Char('w')) + Ellipsis + QStringLiteral(" next");
    // Only the cut of the word shows, with a single ellipsis, although the text is also over its
    // own limit.
    QTest::newRow("plain, one word of 200,000 characters")
        << QString(200000, QLatin1Char('w')) << QString(64, QLatin1Char('w')) + Ellipsis;
    QTest::newRow("rich, 256 characters")
        << QStringLiteral("<b>") + full + QStringLiteral("</b>") << full;
    QTest::newRow("rich, 257 characters")
        << QStringLiteral("<b>") + full + QStringLiteral("b</b>") << full + Ellipsis;
    // 100 times "x " and 56 more characters make 256, so nothing is cut, while the markup brings
    // the source to 956.
    QTest::newRow("rich, markup not counted") << QStringLiteral("<b>x</b> ").repeated(100)
            + full.left(56) << QStringLiteral("x ").repeated(100) + full.left(56);
    // Tags such as <b> do not end a word. The 100 letters count as one word and are cut at 64.
    QTest::newRow("rich, inline markup within a word")
        << QStringLiteral("<b>x</b>").repeated(100) << QString(64, QLatin1Char('x')) + Ellipsis;
    // 60 and 60 letters stand in two paragraphs. Taken as one word of 120 they would be cut at 64;
    // both stay whole because the paragraph ends the word.
    QTest::newRow("rich, blocks end words")
        << QStringLiteral("<p>%1</p><p>%2</p>")
               .arg(QString(60, QLatin1Char('a')), QString(60, QLatin1Char('b')))
        << QString(60, QLatin1Char('a')) + QString(60, QLatin1Char('b'));
    QTest::newRow("rich, 2 MB with one <b>")
        << QStringLiteral("<b>") + QString(2 << 20, QLatin1Char('a'))
        << QString(64, QLatin1Char('a')) + Ellipsis;
    // An entity counts as the one character it shows: 128 times "& " fills the 256 characters.
    QTest::newRow("rich, entities count as characters")
        << QStringLiteral("<i>") + QStringLiteral("&amp; ").repeated(600)
        << QStringLiteral("& ").repeated(MaximumLength / 2) + Ellipsis;
    // The markup shows nothing, and "tail" comes after more than a million characters, far beyond
    // the 8192 that are read. Only the ellipsis is left to say that something is missing.
    QTest::newRow("rich, a megabyte of markup")
        << QStringLiteral("<b></b>").repeated(150000) + QStringLiteral("tail") << QString(Ellipsis);
    QTest::newRow("unclosed elements")
        << QStringLiteral("<b><i><u><span><a href=\"x\">open") << QStringLiteral("open");
    // The last tag never ends, so it is dropped, and its beginning is not shown as text either.
    QTest::newRow("unclosed tag") << QStringLiteral("<b>text<i class=\"") << QStringLiteral("text");
    QTest::newRow("style, script and head dropped with what they hold")
        << QStringLiteral("<head><title>t</title></head><style>@import \"/dev/zero\"; * { "
                          "background-image: url(/dev/zero) }</style><b>x</b><script>y</script>")
        << QStringLiteral("x");
    QTest::newRow("unknown elements dropped, their text kept")
        << QStringLiteral("<b>a</b><blink>b</blink><link rel=\"stylesheet\" href=\"/dev/zero\">c")
        << QStringLiteral("abc");
    // The inner table goes but its cell's text stays, in reading order, within the outer cell.
    QTest::newRow("a table in a table flattened")
        << QStringLiteral("<table><tr><td>a<table><tr><td>b</td></tr></table>c</td></tr></table>")
        << QStringLiteral("abc");
    // No element is closed here, and the text of all 20 levels still has to appear.
    QTest::newRow("20 nested tables flattened")
        << QStringLiteral("<table><tr><td>x").repeated(20) << QStringLiteral("x").repeated(20);
}

// Long texts are cut to 256 characters and long words to 64, with an ellipsis, markup not
// counted, and what the markup holds is kept or dropped as documented.
void NotificationTextTest::limits()
{
    QFETCH(QString, text);
    QFETCH(QString, shown);

    const auto label = Filled(text);
    QString actual = Shown(*label);
    // Flattened blocks are set apart by spaces and paragraph breaks, counted nowhere.
    actual.remove(QLatin1Char(' ')).remove(QChar(0x2029)).remove(QLatin1Char('\n'));
    // Spaces are removed from both sides, so the comparison covers the other characters and their
    // order, not the spacing between them.
    QString expected = shown;
    expected.remove(QLatin1Char(' '));
    QCOMPARE(actual, expected);
    // At most one level of tables may be left, whatever the nesting in the source.
    QVERIFY(TableDepth(label->text()) <= 1);
    // Bounds the markup as well as the text shown: 16 x 8192 is 131,072 characters, even for a
    // source of megabytes.
    QVERIFY(label->text().size() <= 16 * 8192);
}

// A source may name several images separated by spaces. The percent names are placeholders for the
// files made by initTestCase(), and "kept" is the number of image tags left in the label's text.
void NotificationTextTest::images_data()
{
    QTest::addColumn<QString>("source");
    QTest::addColumn<int>("kept");

    QTest::newRow("a small regular file") << QStringLiteral("%ICON%") << 1;
    QTest::newRow("the same as a file URL") << QStringLiteral("%ICONURL%") << 1;
    QTest::newRow("a Qt resource") << QtResourceImage << 1;
    // The same image counts each time it is used.
    QTest::newRow("twice") << QStringLiteral("%ICON% %ICON%") << 2;
    QTest::newRow("a missing file") << QStringLiteral("/nonexistent/picture.png") << 0;
    QTest::newRow("a device") << QStringLiteral("/dev/zero") << 0;
    // %7A is an escaped z, so this names the same device as the row above and has to be dropped
    // like it.
    QTest::newRow("a device, percent-escaped") << QStringLiteral("/dev/%7Aero") << 0;
    QTest::newRow("a device as a file URL") << QStringLiteral("file:///dev/zero") << 0;
    // The path exists but is a folder, so looking only at whether it exists would not be enough.
    QTest::newRow("a folder") << QDir::tempPath() << 0;
    QTest::newRow("a network image") << QStringLiteral("https://example.org/a.png") << 0;
    QTest::newRow("another machine's file") << QStringLiteral("file://server/share/a.png") << 0;
    QTest::newRow("another machine's share") << QStringLiteral("//server/share/a.png") << 0;
    // The image sits in the text itself, neither in a resource nor in a file, and is dropped.
    QTest::newRow("a data URL") << QStringLiteral(
        "data:image/png;base64,iVBORw0KGgoAAAANSUhEUgAAAAEAAAABCAYAAAAfFcSJAAAADUl"
        "EQVR42mP8z8BQDwAEhQGAhKmMIQAAAABJRU5ErkJggg==")
                                << 0;
    QTest::newRow("a file that is no image") << QStringLiteral("%TEXT%") << 0;
    // The image is the small icon; only the size of its file speaks against it.
    QTest::newRow("a file over 1 MiB") << QStringLiteral("%PADDED%") << 0;
    QTest::newRow("over 65,536 pixels") << QStringLiteral("%LARGE%") << 0;
    // The limit holds for all images of a text together. Four quarters of 16,384 pixels use up the
    // 65,536, so the fifth is dropped, and so is the icon with its 256.
    QTest::newRow("65,536 pixels in all, then no more")
        << QStringLiteral("%QUARTER% %QUARTER% %QUARTER% %QUARTER% %QUARTER% %ICON%") << 4;
}

// Images come from the host's own resources and small regular image files, nowhere else;
// an image that may not be shown is dropped.
void NotificationTextTest::images()
{
    QFETCH(QString, source);
    QFETCH(int, kept);

    QString text;
    // A word that is no placeholder stands for itself, because value() falls back to its second
    // argument. Placeholders are replaced after the split, so spaces in the temporary folder's
    // path do no harm.
    for (const QString& s : source.split(QLatin1Char(' ')))
        text += QStringLiteral("<img src=\"%1\">").arg(files.value(s, s));
    // The letter leaves the label something to show when all images are dropped.
    const auto label = Filled(text + QStringLiteral("x"));
    QCOMPARE(label->textFormat(), Qt::RichText);
    QCOMPARE(label->text().count(QLatin1String("<img")), kept);
    // Painting makes the label load the images that were kept. The picture is not looked at: the
    // call just has to finish.
    Rendered(*label);
}

// A null label is allowed and ignored. There is nothing to compare, so the test passes when the
// call returns.
void NotificationTextTest::nullLabel()
{
    SetNotificationText(nullptr, QStringLiteral("<b>x</b>"));
}

QTEST_MAIN(NotificationTextTest)
#include "tst_notificationtext.moc"
