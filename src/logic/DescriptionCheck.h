#pragma once

#include "logic/CheckFinding.h"

#include <QString>
#include <QStringList>

// Checks description files as their author needs them checked: what the loader would leave out
// without a word, and what it reads but a screen then trips over.

struct DescriptionCheckRequest {
    // Device descriptions (.zdd) in the order they are read, interface descriptions (.zid),
    // language files (.zsl) and pictures (.bmp).
    QStringList Files;
    // The language files the texts are looked up in; no text check when empty.
    QString StringsFolder;
    // Where each device's picture (ProductName.bmp) belongs; no picture check when empty.
    QString ImagesFolder;
};

// The files of a program folder as the program finds them: descriptors/ (device descriptions in
// name order, as the catalogue reads them), strings/, images/.
DescriptionCheckRequest FolderCheckRequest(const QString& folder);
// The files given, with strings/ and images/ beside the folder of the first description when
// they exist.
DescriptionCheckRequest FilesCheckRequest(const QStringList& files);

// The findings per file in the order of the files, each file's in document order.
CheckFindings CheckDescriptions(const DescriptionCheckRequest& request);
