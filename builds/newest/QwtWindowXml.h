#pragma once

class XmlStateDocument;
struct QwtWindowState;

// The 2D plot window's state in an XML state document: the window header, then the file's
// key order, with one "WindowTabs" element per tab.
namespace QwtWindowXml {
void write(XmlStateDocument& document, const QwtWindowState& state);
// Missing keys keep the record's defaults, except where the file form says otherwise (numbers
// of spin boxes read as 0, check boxes as unchecked).
void read(XmlStateDocument& document, QwtWindowState& state);
}
