#pragma once

#include <cstdint>

// The numbers of the program's own texts in the language files, by what each text says. A
// number names a position in every language file, so these never change; the texts of device
// and interface descriptions carry their numbers in the descriptions instead.
namespace TextNumber {

// Feature bar buttons.
inline constexpr std::int32_t Start = 1;         // "Start"
inline constexpr std::int32_t Communication = 2; // "Communication"
inline constexpr std::int32_t Options = 3;       // "Options"; also the options dialog's caption
inline constexpr std::int32_t Detect = 4;        // "Detect"
inline constexpr std::int32_t Configure = 5;     // "Configure"; also caption of the edits question
inline constexpr std::int32_t Write = 6;         // "Write"; also caption of the write questions
inline constexpr std::int32_t Batch = 7;         // "Batch"; also the options' files group
inline constexpr std::int32_t About = 8;         // "About"; also the description group

// Configuration and batch screens.
inline constexpr std::int32_t ScreenRegisters = 9;   // "Screen registers"
inline constexpr std::int32_t Parameter = 10;        // "Parameter": the editors' key column
inline constexpr std::int32_t Value = 11;            // "Value": the editors' value column
inline constexpr std::int32_t RelatedRegisters = 12; // "Related registers"
inline constexpr std::int32_t Monitoring = 62;       // "Monitoring"

// A register's description; the headings are followed by the value on the same line.
inline constexpr std::int32_t DescriptionHeading = 16; // "Description: "
inline constexpr std::int32_t AccessHeading = 17;      // "Access: "
inline constexpr std::int32_t ReadOnly = 18;           // "Read only"
inline constexpr std::int32_t ReadWrite = 20;          // "Read and write"
inline constexpr std::int32_t LowerLimitHeading = 22;  // "Lower limit: "
inline constexpr std::int32_t UpperLimitHeading = 23;  // "Upper limit: "
inline constexpr std::int32_t NameHeading = 40;        // "Name: "

// Buttons of the dialogs and questions.
inline constexpr std::int32_t No = 19;     // "No"
inline constexpr std::int32_t Yes = 21;    // "Yes"
inline constexpr std::int32_t Ok = 36;     // "OK"
inline constexpr std::int32_t Cancel = 37; // "Cancel"

// Connection parameters dialog.
inline constexpr std::int32_t ConnectionParameters = 24; // "Connection parameters": caption
inline constexpr std::int32_t SerialPort = 25;           // "Serial port": group
inline constexpr std::int32_t PortLabel = 26;            // "Port:"
inline constexpr std::int32_t BaudRateLabel = 27;        // "Baud rate:"
inline constexpr std::int32_t DataBitsLabel = 28;        // "Data bits:"
inline constexpr std::int32_t ParityLabel = 29;          // "Parity:"
inline constexpr std::int32_t ParityEven = 30;           // "Even"
inline constexpr std::int32_t ParityOdd = 31;            // "Odd"
inline constexpr std::int32_t ParityNone = 32;           // "None"
inline constexpr std::int32_t StopBitsLabel = 33;        // "Stop bits:"
inline constexpr std::int32_t Modbus = 34;               // "Modbus": group
inline constexpr std::int32_t TimeoutLabel = 35;         // "Timeout (ms):"
inline constexpr std::int32_t ChoosePort = 72;           // "Select a serial port."
inline constexpr std::int32_t ChooseBaudRate = 73;       // "Select a baud rate."
inline constexpr std::int32_t ChooseDataBits = 74;       // "Select the number of data bits."
inline constexpr std::int32_t ChooseParity = 75;         // "Select the parity."
inline constexpr std::int32_t ChooseStopBits = 76;       // "Select the number of stop bits."
inline constexpr std::int32_t AddressRange = 77;         // "The Modbus address must be between..."
inline constexpr std::int32_t ValidTimeout = 78;         // "Enter a valid timeout in milliseconds."

// Start screen, also the about dialog's version.
inline constexpr std::int32_t VersionLabel = 41;        // "Version:"
inline constexpr std::int32_t SetUpConnection = 42;     // "Set up the connection"
inline constexpr std::int32_t SetUpConnectionHint = 43; // "Choose the serial port and..."
inline constexpr std::int32_t ConfigureDevice = 44;     // "Configure a device"; also the search's
inline constexpr std::int32_t ConfigureDeviceHint = 45; // "Detect the connected device, view..."
inline constexpr std::int32_t BatchConfiguration = 46;  // "Batch configuration"; also caption of
                                                        // the new address question
inline constexpr std::int32_t BatchConfigurationHint = 47; // "Apply a saved configuration to..."

// Search screen and the device search.
inline constexpr std::int32_t ClickToDetect = 48;             // "Click to detect"
inline constexpr std::int32_t SearchAgain = 49;               // "Search again"
inline constexpr std::int32_t FirmwareVersionHeading = 50;    // "Firmware version: "
inline constexpr std::int32_t SearchPreparing = 79;           // "Preparing the list of devices..."
inline constexpr std::int32_t SearchSearching = 80;           // "Searching for the device..."
inline constexpr std::int32_t SearchRecognised = 81;          // "Device detected."
inline constexpr std::int32_t SearchCommunicationFailed = 82; // "Communication failed: check..."
inline constexpr std::int32_t SearchVersionNotSupported = 83; // "A device answered, but its..."
inline constexpr std::int32_t SearchNotFound = 84;            // "No supported device was detected."
inline constexpr std::int32_t SearchAddressOutOfRange = 352;  // "The device address is outside..."

// Options dialog.
inline constexpr std::int32_t UnwrittenChanges = 51;   // "Unwritten changes": group
inline constexpr std::int32_t WriteAutomatically = 52; // "Write automatically"
inline constexpr std::int32_t DropChanges = 53;        // "Discard when leaving a screen"
inline constexpr std::int32_t AskBeforeWriting = 54;   // "Ask before writing"
inline constexpr std::int32_t SaveAutomatically = 55;  // "Save automatically"
inline constexpr std::int32_t AskBeforeSaving = 56;    // "Ask before saving"
inline constexpr std::int32_t Interface = 57;          // "Interface": group
inline constexpr std::int32_t LanguageLabel = 58;      // "Language:"
inline constexpr std::int32_t Protection = 60;         // "Protection": group
inline constexpr std::int32_t PasswordLabel = 61;      // "Password:"; also the password question

// About dialog.
inline constexpr std::int32_t SupportedDevices = 59; // "Supported devices"

// Questions of the screens' workflows.
inline constexpr std::int32_t WritePendingEdits = 63; // "This screen has changes that..."
inline constexpr std::int32_t SaveConfiguration = 85; // "Save the device configuration to..."
inline constexpr std::int32_t NewAddressLabel = 15;   // "Address:"
inline constexpr std::int32_t NewAddress = 90;        // "Enter the Modbus address to give..."
inline constexpr std::int32_t NextDevice = 91;        // "Configure another device? Connect..."
inline constexpr std::int32_t WrongPassword = 116;    // "The password does not match..."

// Communication failures, by result code.
inline constexpr std::int32_t PortNotOpened = 64;       // "The serial port could not be opened..."
inline constexpr std::int32_t PortNotClosed = 65;       // "The serial port could not be closed."
inline constexpr std::int32_t CommunicationFailed = 66; // "Communication with the device failed."
inline constexpr std::int32_t RegistersNotRead = 67;    // "The device's registers could not be..."
inline constexpr std::int32_t RegistersNotWritten = 68; // "The registers could not be written..."
inline constexpr std::int32_t UnexpectedAnswer = 69;    // "The device did not answer as expected."

// Checks of edited values before a write; [PARAM] and [VALUE] are replaced. Text 70 stays in the
// language files for whoever reads older logs; a refusal now says ValueOutsideRange.
inline constexpr std::int32_t ValueOutOfRange = 70; // "The value [VALUE] is outside the..."
inline constexpr std::int32_t ValueNotValid = 71;   // "The value entered for parameter..."

// Saving a configuration file: log lines and the failure.
inline constexpr std::int32_t Saving = 86;               // "Saving the device configuration..."
inline constexpr std::int32_t SavingIdentification = 87; // "Saving the device identification..."
inline constexpr std::int32_t SavingValues = 88;         // "Saving the register values..."
inline constexpr std::int32_t Saved = 89;                // "Configuration saved to file: "
inline constexpr std::int32_t ReadingAll = 113;          // "Reading all registers of the device..."
inline constexpr std::int32_t NotSaved = 114;            // "The device configuration could not..."

// Loading a configuration file.
inline constexpr std::int32_t OtherDevice = 117;  // "This configuration file belongs to a..."
inline constexpr std::int32_t OtherVersion = 118; // "This configuration file was saved from..."

// Log of reads and writes; some are followed by a mnemonic or a number.
inline constexpr std::int32_t ReadStarted = 92;                // "Register read started"
inline constexpr std::int32_t NothingToRead = 93;              // "No registers to read."
inline constexpr std::int32_t ReadWithoutCommunication = 94;   // "Read finished without..."
inline constexpr std::int32_t SettingsLoaded = 95;             // "Connection parameters loaded."
inline constexpr std::int32_t OpeningPort = 96;                // "Opening the serial port..."
inline constexpr std::int32_t ConfiguringPort = 97;            // "Configuring the serial port..."
inline constexpr std::int32_t PortOpened = 98;                 // "Serial port opened."
inline constexpr std::int32_t ClosingPort = 99;                // "Closing the serial port..."
inline constexpr std::int32_t PortClosed = 100;                // "Serial port closed."
inline constexpr std::int32_t ReadDone = 101;                  // "Read completed successfully."
inline constexpr std::int32_t WriteStarted = 102;              // "Register write started"
inline constexpr std::int32_t NothingToWrite = 103;            // "No registers to write."
inline constexpr std::int32_t WriteWithoutCommunication = 104; // "Write finished without..."
inline constexpr std::int32_t WriteDone = 105;                 // "Write completed successfully."
inline constexpr std::int32_t ReadingRegister = 106;           // "Reading register "
inline constexpr std::int32_t ValueRead = 107;                 // "Value read: "
inline constexpr std::int32_t ReadStatus = 108;                // "Read status: "
inline constexpr std::int32_t WritingRegister = 109;           // "Writing register "
inline constexpr std::int32_t WithValue = 110;                 // " with value "
inline constexpr std::int32_t ValueWritten = 111;              // "Value written: "
inline constexpr std::int32_t WriteStatus = 112;               // "Write status: "
inline constexpr std::int32_t AddressOutOfRange = 350; // "Slave address outside 1 to 247..."
inline constexpr std::int32_t PortNameTooLong = 351;   // "Port name longer than 255 characters..."

// Main window.
inline constexpr std::int32_t NoPortChosen = 115; // "No serial port has been chosen..."

// Connection dialog and file choices.
inline constexpr std::int32_t PortMissing = 353;    // "The port "[PORT]" does not exist..."
inline constexpr std::int32_t Configurations = 354; // "Configurations": the .cfg file filter
inline constexpr std::int32_t AllFiles = 355;       // "All files": the filter of every file

// Commissioning report of a batch series: the HTML page, the question when it cannot be written,
// a device's failure and the log line after each device.
inline constexpr std::int32_t ReportTitle = 356;             // "Commissioning report"
inline constexpr std::int32_t ReportConfigurationFile = 357; // "Configuration file: "
inline constexpr std::int32_t ReportTime = 358;              // "Time"
inline constexpr std::int32_t ReportAddress = 359;           // "Address"
inline constexpr std::int32_t ReportDevice = 360;            // "Device"
inline constexpr std::int32_t ReportVersion = 361;           // "Version"
inline constexpr std::int32_t ReportIdentification = 362;    // "Identifier / hardware / firmware"
inline constexpr std::int32_t ReportSerialNumber = 363;      // "Serial number"
inline constexpr std::int32_t ReportValues = 364;            // "Values"
inline constexpr std::int32_t ReportResult = 365;            // "Result"
inline constexpr std::int32_t ReportHeld = 366;              // "All values held"
inline constexpr std::int32_t ReportNotHeld = 367;           // "Not held: "
inline constexpr std::int32_t ReportFailed = 368;            // "Failed: "
inline constexpr std::int32_t ReportValuesHeld = 369;        // "[HELD] of [TOTAL] held"
inline constexpr std::int32_t ReportUnwritable = 370;        // "The commissioning report [FILE]..."
inline constexpr std::int32_t ReportGoOnWithout = 371;       // "Write the devices without a..."
inline constexpr std::int32_t ReportAnotherDevice = 372;     // "Another device answered..."
inline constexpr std::int32_t ReportLineWritten = 373;       // "Device recorded in the..."

// Comparison with a saved configuration.
inline constexpr std::int32_t CompareWithFile = 374;         // "Compare with file…"
inline constexpr std::int32_t CompareCaption = 375;          // "Compare with a saved configuration"
inline constexpr std::int32_t CompareInFile = 376;           // "In the file"
inline constexpr std::int32_t CompareInDevice = 377;         // "In the device"
inline constexpr std::int32_t CompareVerdict = 378;          // "Verdict"
inline constexpr std::int32_t CompareSame = 379;             // "Same"
inline constexpr std::int32_t CompareWritable = 380;         // "Differs, can be written"
inline constexpr std::int32_t CompareNotWritable = 381;      // "Differs, cannot be written now"
inline constexpr std::int32_t CompareOutOfLimits = 382;      // "Outside the parameter's limits"
inline constexpr std::int32_t CompareNotInDescription = 383; // "Not in the device's description"
inline constexpr std::int32_t CompareWriteTicked = 384;      // "Write ticked"
inline constexpr std::int32_t CompareClose = 385;            // "Close"
inline constexpr std::int32_t CompareReadBack = 386;         // "Read back"
inline constexpr std::int32_t CompareVerified = 387;         // "Verified"
inline constexpr std::int32_t CompareNotVerified = 388;      // "Did not hold"
inline constexpr std::int32_t CompareSummary = 389; // "[COUNT] of [TOTAL] parameters differ..."

// The permitted values of a register in its own units, and the messages that name them. The
// bracketed words are replaced.
inline constexpr std::int32_t PermittedValuesHeading = 390; // "Permitted values: "
inline constexpr std::int32_t RangeBetween = 391;           // "[LOW] to [HIGH]"
inline constexpr std::int32_t RangeAtLeast = 392;           // "at least [LOW]"
inline constexpr std::int32_t RangeAtMost = 393;            // "at most [HIGH]"
inline constexpr std::int32_t RangeOnly = 394;              // "only [VALUE]"
inline constexpr std::int32_t RangeAnyValue = 395;          // "any value"
inline constexpr std::int32_t RangeAnyOption = 396;         // "any of the options"
inline constexpr std::int32_t RangeNothing = 397;           // "none with the current settings"
inline constexpr std::int32_t RangeValuesUnknown = 398;     // "not known until the values..."
inline constexpr std::int32_t RangeNotABound = 399;         // "not a simple range; see the rule"
inline constexpr std::int32_t ShowRule = 400;               // "Show the rule"
inline constexpr std::int32_t HideRule = 401;               // "Hide the rule"
inline constexpr std::int32_t ValueOutsideRange =
    402; // "The value [VALUE] for [NAME] is outside..."
inline constexpr std::int32_t ValueAgainstRule = 403; // "The value [VALUE] for [NAME] is not..."

// Traffic view of the line and trend plot of the monitoring list.
inline constexpr std::int32_t Traffic = 404;          // "Traffic": feature bar button
inline constexpr std::int32_t Trend = 405;            // "Trend": feature bar button
inline constexpr std::int32_t TimeMs = 406;           // "Time (ms)": traffic columns...
inline constexpr std::int32_t Direction = 407;        // "Direction"
inline constexpr std::int32_t Slave = 408;            // "Slave"
inline constexpr std::int32_t Function = 409;         // "Function"
inline constexpr std::int32_t RegisterColumn = 410;   // "Register"
inline constexpr std::int32_t AddressColumn = 411;    // "Address"
inline constexpr std::int32_t Values = 412;           // "Values"
inline constexpr std::int32_t Bytes = 413;            // "Bytes"
inline constexpr std::int32_t Verdict = 414;          // "Verdict"
inline constexpr std::int32_t AnswerMs = 415;         // "Answer (ms)"
inline constexpr std::int32_t VerdictSent = 416;      // "sent": the master's verdicts...
inline constexpr std::int32_t VerdictAccepted = 417;  // "accepted"
inline constexpr std::int32_t VerdictEcho = 418;      // "echo"
inline constexpr std::int32_t VerdictStale = 419;     // "stale"
inline constexpr std::int32_t VerdictBadCrc = 420;    // "bad CRC"
inline constexpr std::int32_t VerdictException = 421; // "exception", followed by its code
inline constexpr std::int32_t VerdictNoise = 422;     // "noise"
inline constexpr std::int32_t VerdictTimedOut = 423;  // "time-out"
inline constexpr std::int32_t VerdictDiscarded = 424; // "discarded"
inline constexpr std::int32_t AllFrames = 425;        // "All frames": the traffic filter
inline constexpr std::int32_t ProblemsOnly = 426;     // "Problems only"
inline constexpr std::int32_t Pause = 427;            // "Pause": both views
inline constexpr std::int32_t Clear = 428;            // "Clear"
inline constexpr std::int32_t CopyRows = 429;         // "Copy"
inline constexpr std::int32_t SaveCsv = 430;          // "Save as CSV..."
inline constexpr std::int32_t FramesKept = 431;       // "Frames kept: ", followed by a number
inline constexpr std::int32_t CsvFiles = 432;         // "CSV files (*.csv)"
inline constexpr std::int32_t FileNotWritten = 433;   // "The file could not be written: "
inline constexpr std::int32_t TimeWindow = 434;       // "Window:": the trend's time window
inline constexpr std::int32_t OneMinute = 435;        // "1 min"
inline constexpr std::int32_t TenMinutes = 436;       // "10 min"
inline constexpr std::int32_t OneHour = 437;          // "1 h"
inline constexpr std::int32_t SavePng = 438;          // "Save as PNG..."
inline constexpr std::int32_t PngFiles = 439;         // "PNG pictures (*.png)"
inline constexpr std::int32_t Time = 440;             // "Time"
inline constexpr std::int32_t ShowsNoNumber = 441;    // "shows no number: ", then the text
inline constexpr std::int32_t TrendHint = 442;        // "Drag to zoom, right-click to..."
inline constexpr std::int32_t TrafficTitle = 443;     // "Traffic on the line": panel title
inline constexpr std::int32_t TrendTitle = 444;       // "Trend of the monitoring list"
inline constexpr std::int32_t FramesShown = 445;      // ", shown: ", followed by a number

// Unwritten edits: the marked cells and the question on leaving a screen, under the caption
// UnwrittenChanges.
inline constexpr std::int32_t UnwrittenValueTip = 446;        // "Not written to the device yet..."
inline constexpr std::int32_t UnwrittenChangesQuestion = 447; // "This screen has changes..."
inline constexpr std::int32_t Discard = 448;                  // "Discard"

} // namespace TextNumber
