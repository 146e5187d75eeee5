#pragma once

#include <QImage>
#include <QString>

// The pictures of the device models: "images/<ProductName>.bmp" in the program's folder, and
// "images/generic.bmp" for a model without a picture of its own.

// The file that shows the model named `productName`.
QString DevicePicturePath(const QString& productName);

// That picture, with the colour of its bottom-left pixel made transparent, as the background it
// was drawn on. Raises std::runtime_error naming the file when it cannot be read.
QImage LoadDevicePicture(const QString& productName);
