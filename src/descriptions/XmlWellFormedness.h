#pragma once

#include "XmlEncoding.h"

#include <QString>

#include <pugixml.hpp>

// What pugixml lets pass that makes a document not well formed: it reads a fragment of several
// root elements, and keeps a reference to an entity it does not know as literal text. Each raises
// DescriptionError, the message starting with `origin`.

// `document` is the one parsed from `input`.
void RequireWellFormed(const pugi::xml_document& document, const XmlInput& input,
                       const QString& origin);
