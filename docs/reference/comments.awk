# Doxygen's input filter for the public headers: their plain // comments
# are the reference, read as the headers mean them.
# - The comment that opens a file describes the file.
# - A comment line before a declaration documents it; a comment before a
#   run of declarations (no blank line between) documents each of them,
#   so the run becomes a member group whose text every member shares.
# - A comment after a member on its line documents that member.
# - With standin=1 (the headers of the Win32 and MFC stand-ins), a
#   declaration without a comment of its own, outside namespace quorl,
#   is documented as what it is: the Win32 or MFC name, which keeps its
#   documented meaning.

function braces(line,    opens, closes) {
  gsub(/"([^"\\]|\\.)*"|'([^'\\]|\\.)*'|\/\/.*$/, "", line)
  opens = gsub(/\{/, "{", line)
  closes = gsub(/\}/, "}", line)
  return opens - closes
}
function close_group() {
  if (grouped) print "///@}"
  grouped = 0
}

BEGIN { opening = 1; depth = 0; grouped = 0; comment = "" }

# The file's opening comment; when it starts with "Name:", it also
# describes the class or struct of that name, where the header declares it.
opening && /^\/\// {
  sub(/^\/\/ ?/, "")
  if (!first++ && match($0, /^[A-Za-z_][A-Za-z0-9_]*:/)) described = substr($0, 1, RLENGTH - 1)
  gsub(/::/, "\\::")  # an example's ::Call is text, not a link
  print (first > 1 ? "/// " : "/// \\file\n/// ") $0
  about = about "/// " $0 "\n"
  next
}
{ opening = 0 }
described != "" && comment == "" && $0 ~ ("^(class|struct) (QUORL_API )?" described "( |$)") && $0 !~ /;[ \t]*$/ {
  printf "%s", about
}

# A comment line: gathered until the declaration it documents.
/^[ \t]*\/\/([^\/]|$)/ {
  if (depth == group_depth) close_group()
  line = $0
  sub(/\/\//, "///", line)
  comment = comment line "\n"
  next
}

{
  line = $0
  # A member's own comment on its line.
  if (line ~ /[;{,][ \t]*\/\/ / && line !~ /"[^"]*\/\//) sub(/[ \t]*\/\/ /, "  ///< ", line)
  blank = line ~ /^[ \t]*$/
  scope_end = line ~ /^[ \t]*\}/ || line ~ /^[ \t]*(public|protected|private):/ || line ~ /^#/
  if (grouped && depth == group_depth && (blank || scope_end)) close_group()
  if (standin && comment == "" && !grouped && !blank && !scope_end && quorl_depth == 0 &&
      previous !~ /[,(][ \t]*$/ && line !~ /^[ \t]*[{}]/ && line !~ /\/\/\/</ && line !~ /^(namespace|extern)/)
    print "/// The Win32 or MFC name, with its documented meaning."
  if (comment != "") {
    # The declarations up to the next blank line, comment or end of scope
    # share the comment; a class, namespace or function body takes it as
    # its own.
    if (!grouped && !blank && !scope_end && braces(line) <= 0 &&
        line !~ /^[ \t]*(template|class|struct|union|enum|namespace)([ \t<]|$)/) {
      print "///@{"
      grouped = 1
      group_depth = depth
    }
    printf "%s", comment
    comment = ""
  }
  print line
  if (line ~ /^namespace quorl/) quorl_depth = depth + 1
  depth += braces($0)
  if (quorl_depth > depth) quorl_depth = 0
  previous = line
  next
}
END { close_group() }
