# Doxygen input filter for the headers: their contracts are written as plain
# // comments. This turns them into Doxygen comments on the fly and puts every
# declaration of a header into the group of its folder:
#   the comment block a header opens with     -> the file's description
#   // lines before a declaration              -> its description, and that of
#                                                 each declaration right below it
#   code; // text                              -> that member's description
#   #define NAME value // text                 -> the macro's description
#   int a, b;  // text                         -> the text for a and for b
# The DOS kit's headers (kit/include) keep to C comments, as C89 has them:
# there a plain /* text */ is read as the // comment it stands for, whether
# a comment line, a comment block over several lines or a comment ending a
# line of code. Doxygen's own /** */ and /*! */ comments go as they are.
# Lines are neither added nor removed, so warnings name the right line.
# Doxygen calls it as `awk -f doxygen_filter.awk FILE`.
function group_of(path,    n, parts) {
  n = split(path, parts, "/")
  if (n >= 3 && parts[n - 2] == "lib") return parts[n - 1]
  if (n >= 2 && parts[n - 1] == "lib") return "library"
  if (n >= 2 && parts[n - 1] == "host") return "host"
  if (n >= 2 && parts[n - 1] == "platform") return "pc"
  if (n >= 3 && (parts[n - 2] == "dos" || parts[n - 2] == "kit")) return "dos"  # the DOS kit (kit/include)
  return ""
}
function escape(text) {
  gsub(/\*\//, "* /", text)
  return text
}
# "int a, b, c;" (with the text for each) as "int a; /**< text */ int b; ..."
function split_declarators(line, text,    head, names, n, i, out, type) {
  if (!match(line, /^[ \t]*[A-Za-z_][A-Za-z0-9_:<> \t]*[ \t*&]+[A-Za-z_][A-Za-z0-9_]*(\[[^]]*\])?([ \t]*,[ \t]*[A-Za-z_][A-Za-z0-9_]*(\[[^]]*\])?)+;/))
    return ""
  head = substr(line, 1, RLENGTH - 1)
  n = split(head, names, ",")
  match(names[1], /[A-Za-z_][A-Za-z0-9_]*(\[[^]]*\])?[ \t]*$/)
  type = substr(names[1], 1, RSTART - 1)
  out = names[1] "; /**< " text " */"
  sub(/^[ \t]+/, "", type)
  for (i = 2; i <= n; ++i) {
    gsub(/^[ \t]+|[ \t]+$/, "", names[i])
    out = out " " type names[i] "; /**< " text " */"
  }
  return out
}
function trimmed(text) {
  gsub(/^[ \t]+|[ \t]+$/, "", text)
  return text
}
function as_line_comment(indent, text) {
  text = trimmed(text)
  gsub(/\\/, "&&", text)  # a '\n' in the text is no Doxygen command
  return indent "//" (text == "" ? "" : " " text)
}
# The line with a plain C comment written as a // comment; other lines as
# they are.
function plain_comments(line,    at, text, code) {
  if (in_c_comment) {
    at = index(line, "*/")
    text = at ? substr(line, 1, at - 1) : line
    if (at) in_c_comment = 0
    sub(/^[ \t]*\*( |$)/, "", text)  # a " * " margin
    return as_line_comment(c_comment_indent, text)
  }
  if (in_doc_comment) {
    if (index(line, "*/")) in_doc_comment = 0
    return line
  }
  if (match(line, /^[ \t]*\/\*/)) {
    code = substr(line, RSTART + RLENGTH)
    if (code ~ /^[*!]/ && code !~ /^\*\//) {  # Doxygen's own
      if (!index(code, "*/")) in_doc_comment = 1
      return line
    }
    indent = substr(line, 1, RLENGTH - 2)
    at = index(code, "*/")
    if (!at) {
      in_c_comment = 1
      c_comment_indent = indent
      return as_line_comment(indent, code)
    }
    if (trimmed(substr(code, at + 2)) != "") return line  # code after it
    return as_line_comment(indent, substr(code, 1, at - 1))
  }
  # code /* text */ at the end of a line, the /* not inside a string
  if (match(line, /\/\*[^*!<][^*]*(\*+[^*\/][^*]*)*\*\/[ \t]*$/)) {
    code = substr(line, 1, RSTART - 1)
    text = substr(line, RSTART + 2, RLENGTH - 2)
    sub(/[ \t]*\*\/[ \t]*$/, "", text)
    if (trimmed(code) != "" && gsub(/"/, "\"", code) % 2 == 0 && !index(text, "/*"))
      return code "// " trimmed(text)
  }
  return line
}
BEGIN { in_c_comment = 0; in_doc_comment = 0; opening = 1; group = ""; doc = ""; run = 0; complete = 1 }
FNR == 1 { group = group_of(FILENAME) }
{
  line = group == "dos" ? plain_comments($0) : $0
  if (opening) {
    if (line ~ /^\/\/ ?/ && line !~ /^\/\/\//) {
      if (FNR == 1) print "/// \\file"
      sub(/^\/\/ ?/, "/// ", line)
      print line
      next
    }
    opening = 0
    open_group = group != ""
  }
  # On the first line after the opening comment, so line numbers stay; past
  # an include guard, whose lines Doxygen reads only from the line's start.
  if (open_group && line !~ /^[ \t]*#[ \t]*(if|define|endif)/) {
    line = "/** \\addtogroup " group " */ /** @{ */ " line
    open_group = 0
  }
  # "// --- Section ---" heads a group of declarations; it describes none,
  # nor do the comment lines it runs on to, up to the one ending in "---"
  # (or the first line that is no comment).
  if (in_section && line ~ /^[ \t]*\/\//) {
    if (line ~ /---[ \t]*$/) in_section = 0
    print line
    next
  }
  in_section = 0
  if (line ~ /^[ \t]*\/\/ ---/) {
    doc = ""; run = 0; in_comment = 0
    if (line !~ /---.*---[ \t]*$/) in_section = 1
    print line
    next
  }
  if (line ~ /^[ \t]*\/\/[^\/!]/ || line ~ /^[ \t]*\/\/$/) {
    text = line
    sub(/^[ \t]*\/\/ ?/, "", text)
    if (!in_comment) doc = ""
    doc = doc (doc == "" ? "" : " ") escape(text)
    in_comment = 1
    run = 0
    complete = 1
    sub(/\/\//, "///", line)
    print line
    next
  }
  in_comment = 0
  if (line ~ /^[ \t]*$/) { doc = ""; run = 0; complete = 1; print line; next }
  if (line ~ /^[ \t]*#/ && line !~ /^[ \t]*#[ \t]*define/) { print line; next }

  trailing = ""
  if (match(line, /[;,{)][ \t]*\/\/ /) ||
      (line ~ /^[ \t]*#[ \t]*define/ && match(line, /[^ \t][ \t]+\/\/ /))) {
    at = RSTART
    len = RLENGTH
    code = substr(line, 1, at)
    if (gsub(/"/, "\"", code) % 2 == 0) {  # the // is not inside a string
      trailing = substr(line, at + len)
      line = substr(line, 1, at)
    }
  }
  split_line = split_declarators(line, escape(trailing != "" ? trailing : doc))
  if (split_line != "") {
    line = split_line
  } else if (trailing != "" && line ~ /\{[ \t]*$/) {
    line = "/** " escape(trailing) " */ " line  # describes what the brace opens
  } else if (trailing != "") {
    line = line " ///< " trailing
  } else if (doc != "" && run >= 1 && complete && line !~ /^[ \t]*[})]/) {
    # The comment above a run of declarations describes each of them.
    line = "/** " doc " */ " line
  }
  if (line ~ /\{[ \t]*(\/\/\/<.*)?$/ || line ~ /^[ \t]*}/) { doc = ""; run = 0 }
  else if (line ~ /;[ \t]*(\/\/\/<.*|\/\*\*<.*\*\/)?$/) run++
  complete = line ~ /[;{}][ \t]*(\/\/\/<.*|\/\*\*<.*\*\/)?$/
  print line
}
END { if (group != "") print "/** @} */" }
