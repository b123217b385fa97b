// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: 2026 The Nuvalet authors
#include "MarkupFilter.h"

#include <QFileInfo>
#include <QImageReader>
#include <QTextDocument>
#include <QUrl>

#include <algorithm>
#include <iterator>

namespace Tarkel::Nuvalet::Presenter {

namespace {

const QChar Ellipsis(0x2026);
// Widths, heights and spacings in pixels, font sizes in points or pixels: a popup is a few
// hundred pixels wide, and a label that asks for more only costs the host memory.
constexpr int MaximumExtent = 1024;
constexpr int MaximumSpacing = 16;
constexpr int MaximumSpan = 16;
constexpr int MaximumFontSize = 72;
constexpr int MaximumMargin = 64;
constexpr int MaximumBlockIndent = 8;
constexpr int MaximumAttributeLength = 2048;
constexpr int MaximumNameLength = 16;

enum class Kind
{
    Inline, // b, span, a: kept with their attributes filtered
    Wrapper, // html, body, qt: the same, but they hold blocks
    Void, // br, hr, img: no content, no closing tag
    Container, // lists, tables, quotes, divisions: they nest, up to MaximumDepth
    Part, // items, rows and cells: kept only directly in a container of their own
    Block, // paragraphs, headings, preformatted text
    Hidden, // head, style, script, title: Qt shows nothing of them, nor do we
};

struct Element
{
    const char* name;
    Kind kind;
    const char* container; // of a part: the containers it may stand in
};

// Sorted by name; the elements of Qt's rich text that a notification may carry.
constexpr Element Elements[] = {
    { "a", Kind::Inline, nullptr },
    { "b", Kind::Inline, nullptr },
    { "big", Kind::Inline, nullptr },
    { "blockquote", Kind::Container, nullptr },
    { "body", Kind::Wrapper, nullptr },
    { "br", Kind::Void, nullptr },
    { "caption", Kind::Part, "table" },
    { "center", Kind::Container, nullptr },
    { "cite", Kind::Inline, nullptr },
    { "code", Kind::Inline, nullptr },
    { "dd", Kind::Part, "dl" },
    { "dfn", Kind::Inline, nullptr },
    { "div", Kind::Container, nullptr },
    { "dl", Kind::Container, nullptr },
    { "dt", Kind::Part, "dl" },
    { "em", Kind::Inline, nullptr },
    { "font", Kind::Inline, nullptr },
    { "h1", Kind::Block, nullptr },
    { "h2", Kind::Block, nullptr },
    { "h3", Kind::Block, nullptr },
    { "h4", Kind::Block, nullptr },
    { "h5", Kind::Block, nullptr },
    { "h6", Kind::Block, nullptr },
    { "head", Kind::Hidden, nullptr },
    { "hr", Kind::Void, nullptr },
    { "html", Kind::Wrapper, nullptr },
    { "i", Kind::Inline, nullptr },
    { "img", Kind::Void, nullptr },
    { "kbd", Kind::Inline, nullptr },
    { "li", Kind::Part, "ol ul" },
    { "nobr", Kind::Inline, nullptr },
    { "ol", Kind::Container, nullptr },
    { "p", Kind::Block, nullptr },
    { "pre", Kind::Block, nullptr },
    { "qt", Kind::Wrapper, nullptr },
    { "s", Kind::Inline, nullptr },
    { "samp", Kind::Inline, nullptr },
    { "script", Kind::Hidden, nullptr },
    { "small", Kind::Inline, nullptr },
    { "span", Kind::Inline, nullptr },
    { "strike", Kind::Inline, nullptr },
    { "strong", Kind::Inline, nullptr },
    { "style", Kind::Hidden, nullptr },
    { "sub", Kind::Inline, nullptr },
    { "sup", Kind::Inline, nullptr },
    { "table", Kind::Container, nullptr },
    { "tbody", Kind::Part, "table" },
    { "td", Kind::Part, "table" },
    { "tfoot", Kind::Part, "table" },
    { "th", Kind::Part, "table" },
    { "thead", Kind::Part, "table" },
    { "title", Kind::Hidden, nullptr },
    { "tr", Kind::Part, "table" },
    { "tt", Kind::Inline, nullptr },
    { "u", Kind::Inline, nullptr },
    { "ul", Kind::Container, nullptr },
    { "var", Kind::Inline, nullptr },
};

bool IsTable(const Element& element)
{
    return qstrcmp(element.name, "table") == 0;
}

const Element* FindElement(const QString& name)
{
    const QByteArray latin = name.toLatin1();
    const auto* found = std::lower_bound(std::begin(Elements), std::end(Elements), latin,
        [](const Element& e, const QByteArray& n) { return qstrcmp(e.name, n.constData()) < 0; });
    return found != std::end(Elements) && latin == found->name ? found : nullptr;
}

bool IsAsciiLetter(QChar c)
{
    return (c >= QLatin1Char('a') && c <= QLatin1Char('z'))
        || (c >= QLatin1Char('A') && c <= QLatin1Char('Z'));
}

bool IsAsciiDigit(QChar c)
{
    return c >= QLatin1Char('0') && c <= QLatin1Char('9');
}

bool OneOf(QStringView value, const char* words)
{
    for (QStringView w : QString::fromLatin1(words).split(QLatin1Char(' ')))
        if (value.compare(w, Qt::CaseInsensitive) == 0)
            return true;
    return false;
}

// The length of the character entity at `at`, &name; &#123; or &#x7b;, or 0 if there is
// none: an entity passes as it is, for Qt to decode, and any other '&' is a character.
qsizetype EntityLength(QStringView text, qsizetype at)
{
    qsizetype end = at + 1;
    const bool numeric = end < text.size() && text[end] == QLatin1Char('#');
    const bool hex = numeric && end + 1 < text.size()
        && (text[end + 1] == QLatin1Char('x') || text[end + 1] == QLatin1Char('X'));
    end += numeric ? (hex ? 2 : 1) : 0;
    const qsizetype first = end;
    while (end < text.size() && end - first < 32
        && (IsAsciiDigit(text[end]) || (!numeric && IsAsciiLetter(text[end]))
            || (hex && IsAsciiLetter(text[end]) && text[end].toLower() <= QLatin1Char('f'))))
        ++end;
    const bool entity = end > first && end < text.size() && text[end] == QLatin1Char(';')
        && (numeric || IsAsciiLetter(text[first]));
    return entity ? end + 1 - at : 0;
}

// An attribute's value as it is written back in double quotes: what Qt decodes from it
// stays the same, and nothing in it ends the value or the tag.
QString AttributeValue(QStringView value)
{
    QString escaped;
    escaped.reserve(value.size());
    for (qsizetype i = 0; i < value.size(); ++i) {
        const QChar c = value[i];
        if (c == QLatin1Char('"'))
            escaped += QLatin1String("&quot;");
        else if (c == QLatin1Char('<'))
            escaped += QLatin1String("&lt;");
        else if (c == QLatin1Char('>'))
            escaped += QLatin1String("&gt;");
        else if (c == QLatin1Char('&') && EntityLength(value, i) == 0)
            escaped += QLatin1String("&amp;");
        else
            escaped += c;
    }
    return escaped;
}

// <font size>: 1 to 7, or relative to the default of 3.
bool IsFontSize(QStringView value)
{
    const bool sign = value.startsWith(QLatin1Char('+')) || value.startsWith(QLatin1Char('-'));
    return value.size() == (sign ? 2 : 1) && value.back() >= QLatin1Char('0')
        && value.back() <= QLatin1Char('7');
}

// A number with an optional fraction, bounded by `maximum`, then one of `units`; the
// empty unit stands for none. Other values are dropped.
QString BoundedLength(QStringView value, int minimum, int maximum, const char* units)
{
    qsizetype i = 0;
    const bool negative = i < value.size() && value[i] == QLatin1Char('-');
    if (negative)
        ++i;
    double number = 0;
    const qsizetype digits = i;
    while (i < value.size() && IsAsciiDigit(value[i]) && number < 1e9)
        number = number * 10 + (value[i++].unicode() - '0');
    if (i < value.size() && value[i] == QLatin1Char('.')) {
        double scale = 0.1;
        for (++i; i < value.size() && IsAsciiDigit(value[i]); ++i, scale /= 10)
            number += (value[i].unicode() - '0') * scale;
    }
    if (i == digits)
        return {};
    const QStringView unit = value.mid(i).trimmed();
    if (!(unit.isEmpty() && !*units) && !OneOf(unit, units))
        return {};
    number = std::clamp(negative ? -number : number, double(minimum), double(maximum));
    return QString::number(number) + unit.toString().toLower();
}

// Of a style attribute, the declarations for colours, fonts, text decoration and the
// paragraph margins Qt's own HTML writes, sizes bounded. Anything that can name a
// resource (url(), @import, escapes that could spell them) goes.
QString FilterStyle(QStringView style)
{
    QStringList kept;
    for (const QString& declaration : style.toString().split(QLatin1Char(';'))) {
        const qsizetype colon = declaration.indexOf(QLatin1Char(':'));
        if (colon < 0)
            continue;
        const QString property = declaration.left(colon).trimmed().toLower();
        QString value = declaration.mid(colon + 1).trimmed();
        if (value.isEmpty() || value.contains(QLatin1Char('\\'))
            || value.contains(QLatin1String("url"), Qt::CaseInsensitive)
            || value.contains(QLatin1Char('@')))
            continue;
        // The attribute is written back in double quotes.
        value.replace(QLatin1Char('"'), QLatin1Char('\''));
        if (property == QLatin1String("font-size")) {
            if (!OneOf(value, "xx-small x-small small medium large x-large xx-large"))
                value = BoundedLength(value, 1, MaximumFontSize, "pt px");
        } else if (property.startsWith(QLatin1String("margin-"))
            || property == QLatin1String("text-indent")) {
            if (!OneOf(property, "margin-top margin-bottom margin-left margin-right text-indent"))
                continue;
            value = BoundedLength(value, -MaximumMargin, MaximumMargin, "px pt");
        } else if (property == QLatin1String("-qt-block-indent")) {
            value = BoundedLength(value, 0, MaximumBlockIndent, "");
        } else if (property == QLatin1String("white-space")) {
            if (!OneOf(value, "normal pre nowrap pre-wrap"))
                continue;
        } else if (!OneOf(property,
                       "color background-color font-family font-style font-weight "
                       "font-variant text-decoration vertical-align")) {
            continue;
        }
        if (!value.isEmpty())
            kept.append(property + QLatin1Char(':') + value);
    }
    return kept.join(QLatin1Char(';'));
}

// Where a text stands within a word: a word longer than MaximumWordLength ends in an
// ellipsis, the rest of it skipped.
struct Word
{
    enum class Step
    {
        Show,
        Cut, // the ellipsis in place of this character
        Skip,
    };

    // For the next character; the low half of a surrogate pair goes with its high half.
    Step Next(QChar c)
    {
        if (c.isSpace()) {
            Break();
            return Step::Show;
        }
        if (cut)
            return Step::Skip;
        if (length == MarkupFilter::MaximumWordLength) {
            cut = true;
            return Step::Cut;
        }
        ++length;
        return Step::Show;
    }

    void Break()
    {
        length = 0;
        cut = false;
    }

    int length = 0;
    bool cut = false;
};

// The QChars of the character at `at`: a surrogate pair is one character, never split.
qsizetype CharacterSize(QStringView text, qsizetype at)
{
    return text[at].isHighSurrogate() && at + 1 < text.size() && text[at + 1].isLowSurrogate() ? 2
                                                                                               : 1;
}

/** One pass over a rich text, writing what may be shown of it. */
class Filter
{
public:
    Filter(QStringView input, bool inputCut)
        : in(input)
        , inputCut(inputCut)
    { }

    QString Run();

private:
    struct Open
    {
        const Element* element;
        bool kept;
    };
    struct Attribute
    {
        QString name;
        QStringView value;
    };

    bool Tag();
    void Entity();
    void Character();
    void Start(const Element& element, const QVector<Attribute>& attributes);
    void End(const QString& name);
    void Pop();
    void Separate();
    bool Visible();
    QString Attributes(const Element& element, const QVector<Attribute>& attributes);
    QString ImageSource(QStringView source);
    const Open* InnermostContainer() const;

    QStringView in;
    bool inputCut;
    qsizetype pos = 0;
    QString out;
    QVector<Open> open;
    int depth = 0;
    int tables = 0;
    int elements = 0;
    int length = 0;
    qint64 pixels = 0;
    bool cut = false;
    Word word;
};

QString Filter::Run()
{
    out.reserve(in.size() + 16);
    while (pos < in.size() && !cut) {
        const QChar c = in[pos];
        if (c == QLatin1Char('<')) {
            if (!Tag())
                break;
        } else if (c == QLatin1Char('&')) {
            Entity();
        } else {
            Character();
        }
    }
    // One ellipsis where a cut word is the last thing shown.
    if ((cut || inputCut) && !out.endsWith(Ellipsis))
        out += Ellipsis;
    while (!open.isEmpty())
        Pop();
    return out;
}

// Whether another character may be shown; the first one too many cuts the text.
bool Filter::Visible()
{
    if (length < MarkupFilter::MaximumLength) {
        ++length;
        return true;
    }
    cut = true;
    return false;
}

void Filter::Character()
{
    const qsizetype size = CharacterSize(in, pos);
    const Word::Step step = word.Next(in[pos]);
    if (step != Word::Step::Skip && !Visible())
        return;
    if (step == Word::Step::Cut)
        out += Ellipsis;
    else if (step == Word::Step::Show)
        out += in.mid(pos, size).toString();
    pos += size;
}

void Filter::Entity()
{
    const qsizetype length = EntityLength(in, pos);
    // An entity is a character of the word it stands in.
    const Word::Step step = word.Next(QLatin1Char('&'));
    if (step != Word::Step::Skip && !Visible())
        return;
    if (step != Word::Step::Show) {
        if (step == Word::Step::Cut)
            out += Ellipsis;
        pos += std::max<qsizetype>(length, 1);
    } else if (length > 0) {
        out += in.mid(pos, length).toString();
        pos += length;
    } else {
        out += QLatin1String("&amp;");
        ++pos;
    }
}

// Reads the tag at `pos`; false when the text ends inside it.
bool Filter::Tag()
{
    qsizetype i = pos + 1;
    if (in.mid(i, 3) == QLatin1String("!--")) {
        const qsizetype end = in.indexOf(QLatin1String("-->"), i + 3);
        pos = end < 0 ? in.size() : end + 3;
        return true;
    }
    if (i < in.size() && (in[i] == QLatin1Char('!') || in[i] == QLatin1Char('?'))) {
        const qsizetype end = in.indexOf(QLatin1Char('>'), i);
        pos = end < 0 ? in.size() : end + 1;
        return true;
    }
    const bool closing = i < in.size() && in[i] == QLatin1Char('/');
    if (closing)
        ++i;
    if (i >= in.size() || !IsAsciiLetter(in[i])) {
        // Not a tag: a '<' to show.
        if (Visible()) {
            out += QLatin1String("&lt;");
            ++pos;
        }
        return true;
    }
    QString name;
    for (; i < in.size() && (IsAsciiLetter(in[i]) || IsAsciiDigit(in[i])); ++i)
        name += in[i].toLower();

    QVector<Attribute> attributes;
    for (;;) {
        while (i < in.size() && (in[i].isSpace() || in[i] == QLatin1Char('/')))
            ++i;
        if (i >= in.size())
            return false;
        if (in[i] == QLatin1Char('>')) {
            ++i;
            break;
        }
        const qsizetype nameStart = i;
        while (i < in.size() && !in[i].isSpace() && in[i] != QLatin1Char('=')
            && in[i] != QLatin1Char('>') && in[i] != QLatin1Char('/'))
            ++i;
        if (i == nameStart)
            ++i; // a stray '='
        Attribute attribute { in.mid(nameStart, i - nameStart).toString().toLower(), {} };
        while (i < in.size() && in[i].isSpace())
            ++i;
        if (i < in.size() && in[i] == QLatin1Char('=')) {
            for (++i; i < in.size() && in[i].isSpace(); ++i) { }
            if (i >= in.size())
                return false;
            const QChar quote = in[i];
            if (quote == QLatin1Char('"') || quote == QLatin1Char('\'')) {
                const qsizetype end = in.indexOf(quote, i + 1);
                if (end < 0)
                    return false;
                attribute.value = in.mid(i + 1, end - i - 1);
                i = end + 1;
            } else {
                const qsizetype start = i;
                while (i < in.size() && !in[i].isSpace() && in[i] != QLatin1Char('>'))
                    ++i;
                attribute.value = in.mid(start, i - start);
            }
        }
        if (attributes.size() < 16)
            attributes.append(attribute);
    }
    pos = i;

    const Element* element = name.size() <= MaximumNameLength ? FindElement(name) : nullptr;
    if (!element)
        return true; // unknown: Qt shows its content without it, and so do we
    if (element->kind == Kind::Hidden) {
        if (!closing) {
            const qsizetype end = in.indexOf(QStringLiteral("</") + name, pos, Qt::CaseInsensitive);
            const qsizetype close = end < 0 ? -1 : in.indexOf(QLatin1Char('>'), end);
            pos = close < 0 ? in.size() : close + 1;
        }
        return true;
    }
    if (closing)
        End(name);
    else
        Start(*element, attributes);
    return true;
}

const Filter::Open* Filter::InnermostContainer() const
{
    for (auto it = open.crbegin(); it != open.crend(); ++it)
        if (it->element->kind == Kind::Container)
            return &*it;
    return nullptr;
}

void Filter::Start(const Element& element, const QVector<Attribute>& attributes)
{
    const bool block = element.kind != Kind::Inline && element.kind != Kind::Void;
    if (element.kind != Kind::Inline)
        word.Break();
    bool keep = elements < MarkupFilter::MaximumElements;
    if (element.kind == Kind::Container) {
        const Open* container = InnermostContainer();
        keep = keep && depth < MarkupFilter::MaximumDepth && (!container || container->kept)
            && (!IsTable(element) || tables < MarkupFilter::MaximumTableDepth);
    } else if (element.kind == Kind::Part) {
        const Open* container = InnermostContainer();
        keep = keep && container && container->kept
            && QString::fromLatin1(element.container)
                   .split(QLatin1Char(' '))
                   .contains(QLatin1String(container->element->name));
    }
    if (element.kind == Kind::Void) {
        if (!keep)
            return;
        const QString kept = Attributes(element, attributes);
        if (qstrcmp(element.name, "img") == 0 && kept.isEmpty())
            return; // an image that may not be shown
        if (!Visible())
            return;
        ++elements;
        out += QLatin1Char('<');
        out += QLatin1String(element.name);
        out += kept;
        out += QLatin1Char('>');
        return;
    }
    open.append({ &element, keep });
    if (!keep) {
        if (block)
            Separate();
        return;
    }
    ++elements;
    if (element.kind == Kind::Container)
        ++depth;
    if (IsTable(element))
        ++tables;
    out += QLatin1Char('<');
    out += QLatin1String(element.name);
    out += Attributes(element, attributes);
    out += QLatin1Char('>');
}

void Filter::End(const QString& name)
{
    auto match = std::find_if(open.crbegin(), open.crend(),
        [&](const Open& o) { return name == QLatin1String(o.element->name); });
    if (match == open.crend())
        return;
    const auto count = std::distance(open.crbegin(), match) + 1;
    for (qsizetype i = 0; i < count; ++i)
        Pop();
}

void Filter::Pop()
{
    const Open o = open.takeLast();
    if (o.element->kind != Kind::Inline)
        word.Break();
    if (!o.kept) {
        if (o.element->kind != Kind::Inline)
            Separate();
        return;
    }
    if (o.element->kind == Kind::Container)
        --depth;
    if (IsTable(*o.element))
        --tables;
    out += QLatin1String("</");
    out += QLatin1String(o.element->name);
    out += QLatin1Char('>');
}

// What stands between the text of two flattened blocks.
void Filter::Separate()
{
    if (!out.isEmpty() && !out.back().isSpace())
        out += QLatin1Char(' ');
}

QString Filter::Attributes(const Element& element, const QVector<Attribute>& attributes)
{
    const QLatin1String tag(element.name);
    const bool image = tag == QLatin1String("img");
    const bool table = tag == QLatin1String("table");
    const bool cell = tag == QLatin1String("td") || tag == QLatin1String("th");
    QString kept;
    QStringView source;
    const auto write = [&kept](const QString& name, const QString& value) {
        if (!value.isEmpty())
            kept += QLatin1Char(' ') + name + QStringLiteral("=\"") + AttributeValue(value)
                + QLatin1Char('"');
    };
    for (const Attribute& a : attributes) {
        if (a.value.size() > MaximumAttributeLength)
            continue;
        const QString& n = a.name;
        const QString value = a.value.toString();
        if (n == QLatin1String("style")) {
            write(n, FilterStyle(a.value));
        } else if (n == QLatin1String("dir")) {
            if (OneOf(a.value, "ltr rtl"))
                write(n, value);
        } else if (n == QLatin1String("align") || n == QLatin1String("valign")) {
            if (OneOf(a.value, "left right center justify top middle bottom baseline"))
                write(n, value);
        } else if (tag == QLatin1String("a")) {
            // Shown as a link; a label opens none by itself.
            if (n == QLatin1String("href") || n == QLatin1String("name"))
                write(n, value);
        } else if (tag == QLatin1String("font")) {
            if (n == QLatin1String("color") || n == QLatin1String("face"))
                write(n, value);
            else if (n == QLatin1String("size") && IsFontSize(a.value))
                write(n, value);
        } else if (tag == QLatin1String("ol") || tag == QLatin1String("ul")) {
            if (n == QLatin1String("type"))
                write(n, value);
        } else if (image) {
            if (n == QLatin1String("src"))
                source = a.value;
            else if (n == QLatin1String("width") || n == QLatin1String("height"))
                write(n, BoundedLength(a.value, 0, MaximumExtent, ""));
        } else if (table || cell || tag == QLatin1String("tr")) {
            if (n == QLatin1String("bgcolor"))
                write(n, value);
            else if (n == QLatin1String("width") && (table || cell))
                write(n,
                    a.value.endsWith(QLatin1Char('%'))
                        ? BoundedLength(a.value, 0, 100, "%")
                        : BoundedLength(a.value, 0, MaximumExtent, ""));
            else if (table && OneOf(n, "border cellpadding cellspacing"))
                write(n, BoundedLength(a.value, 0, MaximumSpacing, ""));
            else if (cell && OneOf(n, "colspan rowspan"))
                write(n, BoundedLength(a.value, 1, MaximumSpan, ""));
        } else if (tag == QLatin1String("body") && n == QLatin1String("bgcolor")) {
            write(n, value);
        }
    }
    if (!image)
        return kept;
    const QString src = ImageSource(source);
    return src.isEmpty() ? QString() : QStringLiteral(" src=\"") + src + QLatin1Char('"') + kept;
}

bool IsWindowsDeviceName(const QString& fileName)
{
#ifdef Q_OS_WIN
    const QString base = fileName.section(QLatin1Char('.'), 0, 0).trimmed();
    static const QStringList devices
        = QStringLiteral("CON PRN AUX NUL COM1 COM2 COM3 COM4 COM5 COM6 COM7 COM8 COM9 "
                         "LPT1 LPT2 LPT3 LPT4 LPT5 LPT6 LPT7 LPT8 LPT9 CONIN$ CONOUT$")
              .split(QLatin1Char(' '));
    return devices.contains(base, Qt::CaseInsensitive);
#else
    Q_UNUSED(fileName)
    return false;
#endif
}

// The source to write for an image: the host's own resources and small regular files,
// named so that Qt reads exactly the file checked here, or nothing at all.
QString Filter::ImageSource(QStringView source)
{
    const QString raw = source.trimmed().toString();
    // Another machine's share: even asking whether it exists goes over the network.
    if (raw.isEmpty() || raw.startsWith(QLatin1String("//"))
        || raw.startsWith(QLatin1String("\\\\")))
        return {};
    QString path;
    QString written;
    if (raw.startsWith(QLatin1String(":/"))) {
        path = raw;
        written = raw;
    } else {
        // Qt reads a source as a URL: percent escapes decoded, a query or fragment dropped.
        const QUrl url(raw);
        const QString scheme = url.scheme().toLower();
        if (!url.isValid() || !url.host().isEmpty())
            return {};
        if (scheme == QLatin1String("qrc")) {
            path = QLatin1Char(':') + url.path();
            written = QLatin1String("qrc") + path;
        } else if (scheme.isEmpty() || scheme == QLatin1String("file")
            || (scheme.size() == 1 && QFileInfo(raw).isAbsolute())) {
            path = scheme == QLatin1String("file") ? url.toLocalFile() : url.path();
            if (scheme.size() == 1)
                path = raw; // a drive letter
        } else {
            return {};
        }
    }
    if (path.isEmpty() || path.startsWith(QLatin1String("//"))
        || path.startsWith(QLatin1String("\\\\")))
        return {};
    const QFileInfo info(path);
    // No device, pipe or socket is opened, even through a link.
    if (!info.isFile() || IsWindowsDeviceName(info.fileName())
        || info.size() > MarkupFilter::MaximumImageFileSize)
        return {};
    QImageReader reader(path);
    const QSize size = reader.size();
    const QByteArray format = reader.format();
    if (!size.isValid()
        || !QByteArrayList { "png", "jpeg", "jpg", "gif", "bmp", "ico" }.contains(format))
        return {};
    pixels += qint64(size.width()) * size.height();
    if (pixels > MarkupFilter::MaximumImagePixels)
        return {};
    if (written.isEmpty())
        written = QUrl::fromLocalFile(info.absoluteFilePath()).toString(QUrl::FullyEncoded);
    return written.toHtmlEscaped();
}

} // namespace

MarkupFilter::Label MarkupFilter::ForLabel(const QString& text)
{
    // Qt's own test looks at the first line, and a '>' anywhere after it; whatever it takes
    // for rich text in this much of a text, it takes for rich text in all of it.
    const QString head = text.left(MaximumMarkupLength);
    if (!Qt::mightBeRichText(head))
        return { Cut(text), Qt::PlainText };
    return { Filter(head, text.size() > head.size()).Run(), Qt::RichText };
}

QString MarkupFilter::Cut(const QString& text)
{
    QString out;
    Word word;
    int shown = 0;
    const qsizetype end = std::min<qsizetype>(text.size(), MaximumMarkupLength);
    qsizetype at = 0;
    while (at < end) {
        const qsizetype size = CharacterSize(text, at);
        const Word::Step step = word.Next(text.at(at));
        if (step != Word::Step::Skip) {
            if (shown == MaximumLength)
                break;
            ++shown;
            out += step == Word::Step::Cut ? QString(Ellipsis) : text.mid(at, size);
        }
        at += size;
    }
    if (at < text.size() && !out.endsWith(Ellipsis))
        out += Ellipsis;
    return out;
}

QString MarkupFilter::ForToolTip(const QString& text)
{
    const Label label = ForLabel(text);
    // Qt's tool tip decides by itself: <qt> makes it take the filtered text as rich text.
    return label.format == Qt::RichText
        ? QStringLiteral("<qt>") + label.text + QStringLiteral("</qt>")
        : label.text;
}

} // namespace Tarkel::Nuvalet::Presenter
