#pragma once

// Installs the dimension branches of the editing hooks (dragging dimension texts and the texts
// of dimension lines, scale and unit changes) and the document's reformat walk after a unit
// change, and tells the dimensions the resize flag byte. Hooks installed before are kept and
// called for the shapes that are not dimensions.
void InstallDimensionEditingHooks();

class CDocument;

// Reformats the angular dimensions of every layer after an angle-unit change and posts
// "DBDocumentAngDimUnitsDidChange" once, after all of them.
void ReformatAngularDimensions(CDocument* document);
