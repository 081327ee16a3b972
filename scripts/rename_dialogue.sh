#!/bin/sh
# Gives the dialogue classes and the font file names that say what they are:
#   Dialog         -> SpeechLine          one line of speech (ui/SpeechLine.*)
#   DialogPool     -> SpeechLinePool      the recycled lines
#   Chat           -> Conversation        a conversation (ui/Conversation.*)
#   ChatScript     -> ConversationScript  a conversation file as read
#   ChatController -> DialogueBox         the dialogue box (ui/DialogueBox.*)
#   PixAntiqua.ttf -> DejaVuSerif.ttf     the font it is
# Run from anywhere in the repository; running it again changes nothing.
# Words only: room-file properties ("Dialog"), DialogNPC, TriggerDialog and
# the like keep their names.
set -eu
ROOT=$(cd "$(dirname "$0")/.." && pwd)
cd "$ROOT"

move() {
    if [ -e "$1" ] && [ ! -e "$2" ]; then
        git mv "$1" "$2"
    fi
}
move ui/Dialog.h ui/SpeechLine.h
move ui/Dialog.cpp ui/SpeechLine.cpp
move ui/Chat.h ui/Conversation.h
move ui/Chat.cpp ui/Conversation.cpp
move ui/ChatController.h ui/DialogueBox.h
move ui/ChatController.cpp ui/DialogueBox.cpp
move tests/logic/chat_script_test.cpp tests/logic/conversation_script_test.cpp

git ls-files -z -- '*.cpp' '*.h' '*.sh' '*.md' '*.txt' '*.cmake' 'CMakeLists.txt' '*/CMakeLists.txt' \
    'dist/copyright' |
    grep -zv '^scripts/rename_dialogue.sh$' |
    xargs -0 perl -pi -e '
        s/\bChatController\b/DialogueBox/g;
        s/\bChatScript\b/ConversationScript/g;
        s/\bChat\b/Conversation/g;
        s/\bDialogPool\b/SpeechLinePool/g;
        s/(?<![\w"])Dialog(?![\w")])/SpeechLine/g;
        s/\bPixAntiqua(?=[.-])/DejaVuSerif/g;
    '
command -v clang-format >/dev/null 2>&1 &&
    git ls-files -z -- '*.cpp' '*.h' | xargs -0 clang-format -i
echo "rename_dialogue: done"
