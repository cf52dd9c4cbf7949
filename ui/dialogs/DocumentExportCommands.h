#pragma once

class QLDocument;

// The PDF export command: the options window, then the save panel, then the export; an alert
// when the file cannot be written.
void RunExportToPDF(QLDocument* document);

// Registers the export windows with the controller registry and gives the document window its
// export commands.
void InstallDocumentExportCommands();
