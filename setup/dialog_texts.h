/*
 * The fixed texts that the front ends and the script commands show, kept as code page 932 bytes so
 * that the front ends convert them with DisplayText before printing.
 */
#pragma once
// The fixed texts of the installer's dialogs (code page 932).

inline constexpr const char* kMainCaption = "Quenfold";
inline constexpr const char* kFolderLabel = "Install Folder: インストール先フォルダ";
inline constexpr const char* kMethodLabel = "Method: 希望するものを選んで下さい";
inline constexpr const char* kAboutMenuItem = "ﾊﾞｰｼﾞｮﾝ情報(Quenfold) (&A)...";
inline constexpr const char* kAboutCaption = "ヴァージョン情報 Setup";
inline constexpr const char* kAboutVersion = "Setup Version 1.14";
inline constexpr const char* kProgramName = "Setup";
// Shown, under kProgramName, when OK comes with no valid list position; the dialog then waits for
// another choice.
inline constexpr const char* kNothingSelected = "実行するものを選択して下さい";

inline constexpr const char* kOverwriteCaption = "File Copy: ファイルのコピー";
// The line break splits the label, which the terminal prints over the path it names.
inline constexpr const char* kDestinationLabel = "Destination:\n転送先";
inline constexpr const char* kSourceLabel = "Source:\n転送元";
inline constexpr const char* kNewerTargetQuestion =
    "転送元よりも日付の新しいファイルが見つかりました。上書きしてよろしいですか？";
inline constexpr const char* kSameNameQuestion = "すでに転送先に同名ファイルがあります。上書きしてよろしいですか？";

inline constexpr const char* kInformationCaption = "Quenfold Information";
// The caption the system gives a message box that names none.
inline constexpr const char* kDefaultCaption = "エラー";
inline constexpr const char* kCopyError = "ファイルコピーに関するエラーが発生しました。";
// Shown, stored as a failure and returned as the statement's result when the record cannot be
// saved.
inline constexpr const char* kRecordSaveError = "インストール記録「Quenfold.QAF」を保存できませんでした。";
