// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: 2026 The Nuvalet authors
// libFuzzer target: any text turned into what a label gets stays within the documented
// length, nesting and number of elements, and is markup the filter itself would keep.
#include "MarkupFilter.h"

#include <QByteArrayList>
#include <QList>
#include <QString>
#include <QStringView>

#include <cstdint>
#include <cstdio>
#include <cstdlib>

using Tarkel::Nuvalet::Presenter::MarkupFilter;

namespace {

void Require(bool condition, const char* what, const QString& output)
{
    if (condition)
        return;
    std::fprintf(stderr, "%s\n%s\n", what, qUtf8Printable(output.left(2000)));
    std::abort();
}

bool IsContainer(QStringView name)
{
    for (const char* c : { "blockquote", "center", "div", "dl", "ol", "table", "ul" })
        if (name == QLatin1String(c))
            return true;
    return false;
}

// Walks the filter's output, which is well formed by construction: every element it opens
// it closes, innermost first.
void CheckRich(const QString& output)
{
    const QStringView out(output);
    QList<QStringView> open;
    int depth = 0;
    int tables = 0;
    int elements = 0;
    int shown = 0;
    for (qsizetype i = 0; i < out.size();) {
        const QChar c = out[i];
        if (c == QLatin1Char('<')) {
            const qsizetype end = out.indexOf(QLatin1Char('>'), i);
            Require(end > i, "unterminated tag", output);
            const bool closing = out[i + 1] == QLatin1Char('/');
            const qsizetype start = i + (closing ? 2 : 1);
            qsizetype nameEnd = start;
            while (nameEnd < end && out[nameEnd].isLetterOrNumber())
                ++nameEnd;
            const QStringView name = out.mid(start, nameEnd - start);
            const bool isVoid = name == QLatin1String("br") || name == QLatin1String("hr")
                || name == QLatin1String("img");
            if (closing) {
                Require(!open.isEmpty() && open.last() == name, "unbalanced element", output);
                open.removeLast();
                depth -= IsContainer(name);
                tables -= name == QLatin1String("table");
            } else {
                ++elements;
                if (isVoid) {
                    ++shown;
                } else {
                    open.append(name);
                    depth += IsContainer(name);
                    tables += name == QLatin1String("table");
                    Require(depth <= MarkupFilter::MaximumDepth, "nested too deep", output);
                    Require(tables <= MarkupFilter::MaximumTableDepth, "tables nested", output);
                }
            }
            i = end + 1;
        } else if (c == QLatin1Char('&')) {
            const qsizetype end = out.indexOf(QLatin1Char(';'), i);
            Require(end > i, "unterminated entity", output);
            ++shown;
            i = end + 1;
        } else {
            // Spaces stand for flattened blocks too; a surrogate pair is one character.
            if (!c.isSpace() && !c.isLowSurrogate())
                ++shown;
            ++i;
        }
    }
    Require(open.isEmpty(), "element left open", output);
    Require(elements <= MarkupFilter::MaximumElements, "too many elements", output);
    Require(shown <= MarkupFilter::MaximumLength + 1, "too long", output);
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    // UTF-8, where a byte 0xFF (never part of it) stands for a lone surrogate.
    QString text;
    for (const QByteArray& part :
        QByteArray::fromRawData(reinterpret_cast<const char*>(data), int(size)).split('\xff')) {
        if (!text.isNull())
            text += QChar(0xD800);
        text += QString::fromUtf8(part);
    }
    const MarkupFilter::Label label = MarkupFilter::ForLabel(text);
    if (label.format == Qt::PlainText) {
        // What is shown of a plain text is the text's own characters, in order, with an
        // ellipsis where a word or the text was cut.
        qsizetype at = 0;
        int shown = 0;
        int word = 0;
        for (const QChar c : label.text) {
            shown += !c.isLowSurrogate();
            word = c.isSpace() ? 0 : word + !c.isLowSurrogate();
            Require(word <= MarkupFilter::MaximumWordLength + 1, "word too long", label.text);
            if (c == QChar(0x2026))
                continue;
            at = text.indexOf(c, at);
            Require(at >= 0, "plain text changed", label.text);
            ++at;
        }
        Require(shown <= MarkupFilter::MaximumLength + 1, "plain text too long", label.text);
    } else {
        Require(label.format == Qt::RichText, "no format", label.text);
        CheckRich(label.text);
    }
    MarkupFilter::ForToolTip(text);
    return 0;
}
